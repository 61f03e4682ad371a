// Writes the benchmark dictionaries, each as DIR/NAME/dictionary.txt, the
// same bytes on every run:
//   english   WordNet 3.0 converted (about 24 MB)
//   5mb       every fifth line of english
//   64mb, 1gb english repeated, each copy's headwords given a suffix, so that
//             a word of the original still matches two lines or none
//   cyrillic  64 MiB of Cyrillic, Greek and accented Latin headwords
//   long      64 MiB of lines of 60,000 to 65,535 bytes
//   empty     an empty file
//
//   node bench/corpora.mjs DIR ENGLISH_DICTIONARY [--quick]
//
// --quick leaves out the 1 GiB dictionary.

import { closeSync, mkdirSync, openSync, readFileSync, writeFileSync, writeSync } from 'node:fs';
import { join } from 'node:path';

const kMiB = 1024 * 1024;

// A small fixed-seed generator (xorshift32), so that corpora never change.
function Random(seed) {
  let state = seed >>> 0 || 1;
  return (n) => {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state % n;
  };
}

function Place(dir, name) {
  const folder = join(dir, name);
  mkdirSync(folder, { recursive: true });
  return join(folder, 'dictionary.txt');
}

// Streams blocks made by next() until `size` bytes are out.
function WriteUpTo(path, size, next) {
  const file = openSync(path, 'w');
  let written = 0;
  while (written < size) {
    const block = next();
    writeSync(file, block);
    written += block.length;
  }
  closeSync(file);
}

function Enlarged(dir, name, english, size) {
  const lines = english.toString('latin1').split('\n').filter((line) => line !== '');
  const kSlice = 10000;
  let copy = 0;
  let at = 0;
  WriteUpTo(Place(dir, name), size, () => {
    const slice = lines.slice(at, at + kSlice).map((line) => {
      if (copy === 0) return `${line}\n`;
      const space = line.indexOf(' ');
      return `${line.slice(0, space)}_${copy}${line.slice(space)}\n`;
    });
    at += kSlice;
    if (at >= lines.length) {
      at = 0;
      copy += 1;
    }
    return Buffer.from(slice.join(''), 'latin1');
  });
}

const kAlphabets = [
  'абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ',
  'αβγδεζηθικλμνξοπρσςτυφχψωΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩάέήίόύώ',
  'aàáâãäåæçèéêëìíîïñòóôõöøùúûüýÿßAÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝ',
];
const kGlossWords = ['the', 'a', 'of', 'word', 'meaning', 'used', 'in', 'which', 'small', 'part', 'that', 'is'];

function Multilingual(dir) {
  const random = Random(1251);
  const pick = (text) => [...text][random([...text].length)];
  const word = (alphabet, length) => Array.from({ length }, () => pick(alphabet)).join('');
  let blocks = 0;
  WriteUpTo(Place(dir, 'cyrillic'), 64 * kMiB, () => {
    blocks += 1;
    const lines = [];
    for (let i = 0; i < 2000; i++) {
      const alphabet = kAlphabets[random(kAlphabets.length)];
      const gloss = Array.from({ length: 6 + random(12) }, () => kGlossWords[random(kGlossWords.length)]);
      lines.push(`${word(alphabet, 3 + random(10))} (n.) ${gloss.join(' ')}\n`);
    }
    // The query word: once near the start and once in the middle.
    if (blocks === 3 || blocks === 150) lines.push('Привет (interj.) hello\n');
    return Buffer.from(lines.join(''), 'utf8');
  });
}

function LongLines(dir) {
  const random = Random(65535);
  WriteUpTo(Place(dir, 'long'), 64 * kMiB, () => {
    const length = 60000 + random(5536);
    const line = Buffer.alloc(length + 1, 'x');
    line.write(`long${random(1000)} `, 'latin1');
    for (let at = 20; at < length; at += 7) line[at] = 0x20;
    line[length] = 0x0A;
    return line;
  });
}

const args = process.argv.slice(2);
const quick = args.includes('--quick');
const [dir, englishPath] = args.filter((arg) => arg !== '--quick');
if (!dir || !englishPath) {
  console.error('usage: node corpora.mjs DIR ENGLISH_DICTIONARY [--quick]');
  process.exit(1);
}
const english = readFileSync(englishPath);
writeFileSync(Place(dir, 'english'), english);
const lines = english.toString('latin1').split('\n');
writeFileSync(Place(dir, '5mb'), lines.filter((line, i) => line !== '' && i % 5 === 0).map((l) => `${l}\n`).join(''), 'latin1');
Enlarged(dir, '64mb', english, 64 * kMiB);
if (!quick) Enlarged(dir, '1gb', english, 1024 * kMiB);
Multilingual(dir);
LongLines(dir);
writeFileSync(Place(dir, 'empty'), '');
