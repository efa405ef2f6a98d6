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

// Whether two byte arrays hold the same bytes.
const same = (a, b) => Buffer.from(a).equals(Buffer.from(b));

// A file's bytes as its stream gives them, at most `most` bytes to a read,
// counting the reads; a stream that fails once `failAt` bytes are read.
function fileOf(bytes, {most = 300000, failAt = Infinity} = {}) {
  const file = {size: bytes.length, reads: 0};
  file.stream = () => {
    let at = 0;
    return new ReadableStream({
      type: 'bytes',
      pull(controller) {
        file.reads++;
        if (at >= failAt) {
          controller.error(new DOMException('gone', 'NotReadableError'));
          return;
        }
        const view = controller.byobRequest.view;
        const n = Math.min(view.length, most, bytes.length - at);
        if (!n) {
          controller.close();
          controller.byobRequest.respond(0);
          return;
        }
        view.set(bytes.subarray(at, at + n));
        at += n;
        controller.byobRequest.respond(n);
      },
    });
  };
  return file;
}

// Reads the console to its end, `size` at a time, waiting where a read
// waits; the parts read, and how many reads waited.
async function readAll(console, size, each = () => {}) {
  const parts = [];
  let waits = 0;
  for (;;) {
    let part = console.read(size);
    if (part instanceof Promise) {
      waits++;
      part = await part;
    }
    if (!part.length) return {parts, waits};
    parts.push(part.slice());
    each(part);
  }
}

test('a file is read a slice at a time, and its output gathered into parts', async () => {
  const size = (2 << 20) + 3;
  const bytes = new Uint8Array(size).map((_, i) => i & 0xff);
  const {messages, post} = posted();
  const file = fileOf(bytes);
  const console = blobConsole(post, file, size);
  let read = 0;
  const {parts: got, waits} = await readAll(console, 1 << 16, (part) => {
    read += part.length;
    // What is left counts the slice read but not taken yet.
    assert.strictEqual(console.inputBytesLeft(), size - read);
    console.write(part);
  });
  console.output.flush();
  assert.ok(same(Buffer.concat(got), bytes), 'the file\'s bytes, in order');
  // Three slices of 1 MiB, each a wait of the program, however many reads
  // of the stream each took.
  assert.strictEqual(waits, 3);
  assert.ok(file.reads >= 5);
  const parts = messages.filter((m) => m.part).map((m) => m.part.size);
  assert.deepStrictEqual(parts, [1 << 20, 1 << 20, 3]);
  const view = console.output.view();
  assert.strictEqual(view.head.length, 64 << 10);
  assert.strictEqual(view.tail.length, 64 << 10);
  assert.strictEqual(view.written, size);
});

test('the output is copied as it is written: the program reuses its buffer', async () => {
  // Writes of several sizes, from one buffer overwritten after each, as
  // the program's memory is: the parts, the head and the tail hold what
  // was written, whatever comes after.
  const sizes = [1, 70000, 3, 5 << 20, 64 << 10, 17];
  const {messages, post} = posted();
  const console = blobConsole(post, new Blob([]), 0);
  const buffer = new Uint8Array(6 << 20);
  const expected = [];
  sizes.forEach((size, index) => {
    const view = buffer.subarray(0, size);
    for (let i = 0; i < size; i++) view[i] = (i * 7 + index) & 0xff;
    expected.push(view.slice());
    console.write(view);
    buffer.fill(0xee);
  });
  console.output.flush();
  const all = Buffer.concat(expected);
  const parts = messages.filter((m) => m.part).map((m) => m.part);
  assert.ok(parts.every((part) => part.size <= 1 << 20));
  assert.ok(same(new Uint8Array(await new Blob(parts).arrayBuffer()), all),
            'the parts hold the output');
  const view = console.output.view();
  assert.ok(same(view.head, all.subarray(0, 64 << 10)));
  assert.ok(same(view.tail, all.subarray(all.length - (64 << 10))));

  const terminal = posted();
  const written = new Uint8Array([1, 2, 3]);
  terminalConsole(terminal.post).write(written);
  written.fill(0);
  assert.deepStrictEqual([...terminal.messages[0].terminal], [1, 2, 3]);
});

test('the tail of the view is the last of what came after the head', () => {
  // Writes that fill the tail's window, slide it, and pass it whole.
  for (const sizes of [[65536, 10], [65536, 40000, 40000, 40000], [65536, 1, 200000, 5]]) {
    const console = blobConsole(() => {}, new Blob([]), 0);
    const written = [];
    let counter = 0;
    for (const size of sizes) {
      const bytes = new Uint8Array(size).map(() => counter++ & 0xff);
      written.push(bytes);
      console.write(bytes);
    }
    const rest = Buffer.concat(written).subarray(65536);
    const tail = console.output.view().tail;
    assert.ok(same(tail, rest.subarray(Math.max(0, rest.length - 65536))), `writes of ${sizes}`);
  }
});

test('a file whose stream has no reader of its own buffer is copied in', async () => {
  // Chunks of any size, as a stream of values gives them.
  const bytes = new Uint8Array((1 << 20) + 500).map((_, i) => (i * 13) & 0xff);
  const chunks = [bytes.subarray(0, 700000), bytes.subarray(700000, 700001), bytes.subarray(700001)];
  const file = {size: bytes.length, stream: () => new ReadableStream({
    pull(controller) {
      const chunk = chunks.shift();
      if (chunk) controller.enqueue(chunk);
      else controller.close();
    },
  })};
  const {parts} = await readAll(blobConsole(() => {}, file, bytes.length), 1 << 16);
  assert.ok(same(Buffer.concat(parts), bytes));
  chunks.push(bytes.subarray(0, 10));
  await assert.rejects(readAll(blobConsole(() => {}, file, 20), 20),
                       (error) => error.code === 'EIO', 'a file that ended short');
});

test('a file that shrank or went since it was chosen fails its read with EIO', async () => {
  const bytes = new Uint8Array(100);
  for (const file of [new Blob([bytes.subarray(0, 40)]), fileOf(bytes, {most: 30, failAt: 60})]) {
    const console = blobConsole(() => {}, file, 100);
    await assert.rejects(readAll(console, 100), (error) => error.code === 'EIO');
  }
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
