// Turns WordNet 3.0 (Debian's wordnet-base) into a dictionary.txt: one line a
// word sense, "headword (pos.) gloss", with the synset's other words after
// "; synonyms: ". Lines are sorted as `sort -f` sorts them, so that a
// case-folding binary search such as `look -f` works on the result.
//
//   node tools/wordnet/convert.mjs OUTPUT [WORDNET_DIR] [--sample SAMPLE]
//
// WORDNET_DIR defaults to /usr/share/wordnet. With --sample, a few thousand
// lines are also written to SAMPLE. The WordNet licence, which must travel
// with every copy, is written beside each output as LICENSE.WordNet.

import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

const kParts = [
  ['noun', 'n.'],
  ['verb', 'v.'],
  ['adj', 'adj.'],
  ['adv', 'adv.'],
];
// Common words that the sample keeps whole, so that trying it out works.
const kSampleWords = new Set([
  'apple', 'banana', 'book', 'cat', 'computer', 'define', 'dictionary', 'dog', 'house', 'kelvin',
  'language', 'light', 'music', 'orange', 'run', 'sun', 'tree', 'water', 'word', 'write',
]);
const kSampleEvery = 97;

function Fail(message) {
  console.error(`convert.mjs: ${message}`);
  process.exit(1);
}

// The header of a data file is the licence, each line numbered.
function Licence(text) {
  const lines = [];
  for (const line of text.split('\n')) {
    if (!line.startsWith('  ')) break;
    lines.push(line.replace(/^\s+\d+ ?/, '').trimEnd());
  }
  return `${lines.join('\n').trim()}\n`;
}

function Entries(text, pos) {
  const entries = [];
  for (const line of text.split('\n')) {
    if (line === '' || line.startsWith('  ')) continue;
    const bar = line.indexOf(' | ');
    if (bar < 0) Fail(`no gloss in: ${line.slice(0, 60)}`);
    const fields = line.slice(0, bar).split(' ');
    const count = parseInt(fields[3], 16);
    const words = [];
    for (let i = 0; i < count; i++) words.push(fields[4 + 2 * i].replace(/\((a|p|ip)\)$/, ''));
    const gloss = line.slice(bar + 3).trim();
    for (const word of words) {
      const others = words.filter((other) => other !== word);
      const synonyms = others.length ? `; synonyms: ${others.join(', ')}` : '';
      entries.push({ headword: word, line: `${word} (${pos}) ${gloss}${synonyms}` });
    }
  }
  return entries;
}

function SortKey(line) {
  return Buffer.from(line.toUpperCase(), 'latin1');
}

const args = process.argv.slice(2);
const sampleAt = args.indexOf('--sample');
const sample = sampleAt >= 0 ? args.splice(sampleAt, 2)[1] : null;
const [output, wordnet = '/usr/share/wordnet'] = args;
if (!output) Fail('usage: node convert.mjs OUTPUT [WORDNET_DIR] [--sample SAMPLE]');

let licence = null;
const entries = [];
for (const [file, pos] of kParts) {
  const text = readFileSync(join(wordnet, `data.${file}`), 'latin1');
  licence ??= Licence(text);
  for (const entry of Entries(text, pos)) entries.push(entry);
}
const keyed = entries.map((entry, index) => ({ ...entry, index, key: SortKey(entry.line) }));
keyed.sort((a, b) => Buffer.compare(a.key, b.key) || a.index - b.index);

writeFileSync(output, keyed.map((entry) => `${entry.line}\n`).join(''), 'latin1');
writeFileSync(join(dirname(output), 'LICENSE.WordNet'), licence);
console.error(`convert.mjs: ${keyed.length} lines written to ${output}`);
if (sample) {
  const kept = keyed.filter((entry, i) => kSampleWords.has(entry.headword.toLowerCase()) || i % kSampleEvery === 0);
  writeFileSync(sample, kept.map((entry) => `${entry.line}\n`).join(''), 'latin1');
  writeFileSync(join(dirname(sample), 'LICENSE.WordNet'), licence);
  console.error(`convert.mjs: ${kept.length} lines written to ${sample}`);
}
