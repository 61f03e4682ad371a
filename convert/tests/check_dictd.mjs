// Checks a dictionary.txt that define-convert made of a dictd database,
// against the database itself, read here by Node's own zlib:
//
//   node check_dictd.mjs INDEX DICTIONARY [--count] [--escapes TABLE_SOURCE]
//
// Every line valid UTF-8, at most 65535 bytes, with a headword (no empty
// line, none beginning with a space). With --count, as many lines as the
// index has distinct entry texts (less the entries that only the dictd
// server reads), which holds where every entry is one sense under one
// headword (FreeDict, jargon). With --escapes, no escape of the table in
// that C++ source is left in the output.

import { readFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';

const [indexPath, dictionaryPath, ...flags] = process.argv.slice(2);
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
  try {
    decoder.decode(line);
  } catch {
    failures.push(`line ${lines} is not valid UTF-8`);
  }
  start = end + 1;
}

if (flags.includes('--count')) {
  const digits = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
  const number = (text) => [...text].reduce((value, digit) => value * 64 + digits.indexOf(digit), 0);
  const dataPath = indexPath.replace(/\.index$/, '.dict.dz');
  const data = gunzipSync(readFileSync(dataPath));
  const texts = new Set();
  for (const row of readFileSync(indexPath, 'latin1').split('\n')) {
    if (row === '') continue;
    const [key, offset, length] = row.split('\t');
    const server = /^00-?database/.test(key) && !/^00-?database-?(info|short|url|long)$/.test(key);
    if (!server) texts.add(data.subarray(number(offset), number(offset) + number(length)).toString('latin1'));
  }
  if (texts.size !== lines) failures.push(`${lines} lines, but the index has ${texts.size} distinct entries`);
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
