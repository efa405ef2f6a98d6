// Text from the bytes a program was given, every character kept: a U+FEFF
// at the start is a character of the input (a key saved with a byte-order
// mark, say), which TextDecoder and Blob.text() would drop by default.
export const utf8Decoder = () => new TextDecoder('utf-8', {ignoreBOM: true});

export async function blobText(blob) {
  return utf8Decoder().decode(await blob.arrayBuffer());
}
