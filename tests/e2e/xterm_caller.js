// The caller's terminal for the end-to-end tests: a headless xterm, 80x25,
// in UTF-8, fed the bytes the door sends.
//
// Line protocol on standard input and output (one message a line):
//   in  "D <base64>"  bytes from the door, written to the terminal
//   in  "S"           asks for the screen
//   out "R <base64>"  what the terminal answers by itself (a cursor position
//                     report), to be sent back to the door
//   out "S <json>"    the screen's rows as text, once everything written
//                     before the request has been taken in
// Run with NODE_PATH naming the node_modules that holds @xterm/headless.
'use strict';

const { Terminal } = require('@xterm/headless');
const readline = require('readline');

const term = new Terminal({ cols: 80, rows: 25, allowProposedApi: true });
term.onData((data) => {
  process.stdout.write('R ' + Buffer.from(data, 'binary').toString('base64') + '\n');
});

function screenRows() {
  const buffer = term.buffer.active;
  const rows = [];
  for (let y = 0; y < term.rows; y++) {
    const line = buffer.getLine(buffer.viewportY + y);
    rows.push(line ? line.translateToString(true) : '');
  }
  return rows;
}

readline.createInterface({ input: process.stdin }).on('line', (line) => {
  if (line.startsWith('D ')) {
    // Bytes, not text: the terminal decodes the UTF-8 itself.
    term.write(new Uint8Array(Buffer.from(line.slice(2), 'base64')));
  } else if (line === 'S') {
    // Writes are parsed in order; this one's callback comes after them all.
    term.write('', () => process.stdout.write('S ' + JSON.stringify(screenRows()) + '\n'));
  }
});
