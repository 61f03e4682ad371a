// Checks a dictionary.txt that define-convert made of a dictd database:
//
//   node check_dictd.mjs DICTIONARY [--escapes TABLE_SOURCE]
//
// Every line valid UTF-8, at most 65535 bytes, with a headword (no empty
// line, none beginning with a space) and no control character. With
// --escapes, no escape of the table in that C++ source is left in the
// output. Whether every word of the index can be looked up is the sweep's
// to say (tools/sweep).

import { readFileSync } from 'node:fs';

const [dictionaryPath, ...flags] = process.argv.slice(2);
const failures = [];

const output = readFileSync(dictionaryPath);
const decoder = new TextDecoder('utf-8', { fatal: true });
let lines = 0;
let start = 0;
while (start < output.length) {
  let end = output.indexOf(0x0a, start);
  if (end < 0) end = output.length;
  const line = output.subarray(start, end);
  lines++;
  if (line.length > 65535) failures.push(`line ${lines} is ${line.length} bytes long`);
  if (line.length === 0 || line[0] === 0x20) failures.push(`line ${lines} has no headword`);
  if (line.some((byte) => byte < 0x20 || byte === 0x7f)) failures.push(`line ${lines} has a control character`);
  try {
    decoder.decode(line);
  } catch {
    failures.push(`line ${lines} is not valid UTF-8`);
  }
  start = end + 1;
}

const escapesAt = flags.indexOf('--escapes');
if (escapesAt >= 0) {
  const source = readFileSync(flags[escapesAt + 1], 'utf8');
  const names = [...source.matchAll(/\{"((?:[^"\\]|\\.)*)", "/g)].map((match) => match[1].replace(/\\"/g, '"'));
  const text = output.toString('utf8');
  for (const name of names) {
    const left = text.split(`[${name}]`).length - 1;
    if (left > 0) failures.push(`the escape [${name}] is left ${left} times`);
  }
  if (names.length < 100) failures.push(`only ${names.length} escapes found in the table`);
}

for (const failure of failures.slice(0, 20)) console.error(`${dictionaryPath}: ${failure}`);
console.error(`${dictionaryPath}: ${lines} lines, ${failures.length} faults`);
process.exit(failures.length ? 1 : 0);
