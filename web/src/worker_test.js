// The worker's consoles with a fake scope: the terminal's lines and flow
// control, a file's slices and the output's parts, a stream's chunks, and
// a file that changed since it was chosen.
import assert from 'node:assert';
import {test} from 'node:test';
import {blobConsole, streamConsole, terminalConsole} from './worker.js';

function posted() {
  const messages = [];
  const post = (message) => messages.push(message);
  return {messages, post};
}

test('the terminal: a line of exactly one read is that read, not the end of input',
     async () => {
  const {messages, post} = posted();
  const console = terminalConsole(post);
  const line = new Uint8Array(65536).fill(0x61);
  console.receive({line});
  assert.strictEqual(console.read(65536).length, 65536);
  const next = console.read(65536);
  assert.ok(next instanceof Promise, 'the next read waits for a line');
  assert.deepStrictEqual(messages, [{reading: true}]);
  console.receive({line: new Uint8Array([0x62, 0x0a])});
  assert.deepStrictEqual([...await next], [0x62, 0x0a]);
});

test('the terminal: a line longer than a read comes in reads; an empty one ends', async () => {
  const {post} = posted();
  const console = terminalConsole(post);
  console.receive({line: new Uint8Array([1, 2, 3, 4, 5])});
  const reads = [console.read(2), console.read(2), console.read(2)];
  assert.deepStrictEqual(reads.map((r) => [...r]), [[1, 2], [3, 4], [5]]);
  const waiting = console.read(2);
  console.receive({line: new Uint8Array(0)});
  assert.strictEqual((await waiting).length, 0);
  console.receive({line: new Uint8Array([9])});
  assert.strictEqual(console.read(2).length, 0, 'nothing after the end of input');
});

test('the terminal: a write waits once more than a window is undrawn', async () => {
  const {messages, post} = posted();
  const console = terminalConsole(post);
  assert.strictEqual(console.write(new Uint8Array(1 << 20)), 1 << 20);
  const waiting = console.write(new Uint8Array(10));
  assert.ok(waiting instanceof Promise);
  let done = false;
  waiting.then(() => { done = true; });
  console.receive({drawn: 5});
  await null;
  assert.strictEqual(done, false, 'still a window and more undrawn');
  console.receive({drawn: 1 << 20});
  assert.strictEqual(await waiting, 10);
  assert.strictEqual(messages.filter((m) => m.terminal).length, 2);
});

// FileReaderSync over a Blob's bytes, and one whose file shrank.
function reader(bytes, shrunkTo = bytes.length) {
  const reads = [];
  return {
    reads,
    readAsArrayBuffer(slice) {
      reads.push(slice.size);
      return bytes.slice(slice.start, Math.min(slice.end, shrunkTo)).buffer;
    },
  };
}
function fakeBlob(bytes) {
  const blob = {size: bytes.length, slice: (start, end) => ({start, end, size: end - start})};
  return blob;
}

test('a file is read a slice at a time, and its output gathered into parts', () => {
  const size = (4 << 20) + 3;
  const bytes = new Uint8Array(size).fill(0x61);
  const {messages, post} = posted();
  const files = reader(bytes);
  const console = blobConsole(post, fakeBlob(bytes), size, files);
  let read = 0;
  for (;;) {
    const part = console.read(1 << 16);
    if (!part.length) break;
    read += part.length;
    console.write(part);
  }
  console.output.flush();
  assert.strictEqual(read, size);
  assert.deepStrictEqual(files.reads, [4 << 20, 3]);
  const parts = messages.filter((m) => m.part).map((m) => m.part.size);
  assert.deepStrictEqual(parts, [4 << 20, 3]);
  const view = console.output.view();
  assert.strictEqual(view.head.length, 64 << 10);
  assert.strictEqual(view.tail.length, 64 << 10);
  assert.strictEqual(view.written, size);
});

test('a file that shrank since it was chosen fails its read with EIO', () => {
  const bytes = new Uint8Array(100);
  const console = blobConsole(() => {}, fakeBlob(bytes), 100, reader(bytes, 40));
  assert.throws(() => console.read(100), (error) => error.code === 'EIO');
});

test('a stream is read a chunk at a time, each read waiting for its chunk', async () => {
  const chunks = [new Uint8Array([1, 2, 3]), new Uint8Array([4])];
  const stream = new ReadableStream({
    pull(controller) {
      const chunk = chunks.shift();
      if (chunk) controller.enqueue(chunk);
      else controller.close();
    },
  });
  const console = streamConsole(() => {}, stream);
  const got = [];
  for (;;) {
    let part = console.read(2);
    if (part instanceof Promise) part = await part;
    if (!part.length) break;
    got.push([...part]);
  }
  assert.deepStrictEqual(got, [[1, 2], [3], [4]]);
});
