// Writes variants of a StarDict dictionary that use what the given one
// does not: the same words and the same text, so that each must convert
// to the same lines as the original.
//
//   node tools/stardict/variants.mjs /usr/share/stardict/dic/XMLittre.ifo OUTDIR
//
// A headword's lines that come from a synonym stand at the place of the
// entry it finds, which may be before another entry's lines of the same
// headword: the synonyms variant gives the same lines, not always in the
// same order.
//
// The original must be version 2.4.2 with sametypesequence=g, a plain
// .idx and no .syn, as Debian's StarDict packages are. OUTDIR gets, each
// named after the original:
//   wide/     version 3.0.0 with idxoffsetbits=64
//   gzipped/  a gzipped .idx.gz and a plain .dict
//   synonyms/ each word that shares its entry with an earlier one moved
//             to a .syn that finds that earlier word's entry, and every
//             fifth word there too
//   html/     the entries as HTML (each newline a <br>)
//   xdxf/     the entries as XDXF
//   typed/    a type byte before each field, and a sound field after the
//             text of every tenth entry (left out, so no line changes)

import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { gunzipSync, gzipSync } from 'node:zlib';

function Fail(message) {
  console.error(`variants.mjs: ${message}`);
  process.exit(1);
}

function ReadInfo(path) {
  const lines = readFileSync(path, 'utf8').split('\n');
  if (lines[0] !== "StarDict's dict ifo file") Fail(`${path} is no .ifo file`);
  const fields = new Map();
  for (const line of lines.slice(1)) {
    const equals = line.indexOf('=');
    if (equals > 0) fields.set(line.slice(0, equals), line.slice(equals + 1));
  }
  if (fields.get('version') !== '2.4.2') Fail(`${path} is not version 2.4.2`);
  if (fields.get('sametypesequence') !== 'g') Fail(`${path} has no sametypesequence=g`);
  if (fields.has('synwordcount') || fields.has('idxoffsetbits')) Fail(`${path} has synonyms or wide offsets`);
  return fields;
}

function ReadWords(idx) {
  const words = [];
  for (let at = 0; at < idx.length; ) {
    const nul = idx.indexOf(0, at);
    if (nul < 0 || nul + 9 > idx.length) Fail('the .idx is cut short');
    words.push({ word: idx.subarray(at, nul), offset: idx.readUInt32BE(nul + 1), size: idx.readUInt32BE(nul + 5) });
    at = nul + 9;
  }
  return words;
}

function Number(value, bytes) {
  const out = Buffer.alloc(bytes);
  if (bytes === 8) out.writeBigUInt64BE(BigInt(value));
  else out.writeUInt32BE(value);
  return out;
}

// The entries in order of their offsets, each once, made anew by `make`;
// each word with the place of its entry in the new text.
function Rewrite(words, dict, make) {
  const byPlace = new Map();
  const order = [...words.keys()].sort((a, b) => words[a].offset - words[b].offset || words[a].size - words[b].size);
  const parts = [];
  let size = 0;
  for (const i of order) {
    const { offset, size: length } = words[i];
    const key = `${offset}:${length}`;
    if (byPlace.has(key)) continue;
    const entry = make(dict.subarray(offset, offset + length), byPlace.size);
    byPlace.set(key, { offset: size, size: entry.length });
    parts.push(entry);
    size += entry.length;
  }
  const placed = words.map((w) => ({ word: w.word, ...byPlace.get(`${w.offset}:${w.size}`) }));
  return { words: placed, dict: Buffer.concat(parts) };
}

function IdxOf(words, offsetBytes) {
  return Buffer.concat(
    words.flatMap((w) => [w.word, Buffer.from([0]), Number(w.offset, offsetBytes), Number(w.size, 4)]),
  );
}

function InfoText(fields, changes, remove) {
  const out = new Map(fields);
  for (const key of remove) out.delete(key);
  for (const [key, value] of changes) out.set(key, String(value));
  return `StarDict's dict ifo file\n${[...out].map(([key, value]) => `${key}=${value}`).join('\n')}\n`;
}

function Write(out, variant, name, files) {
  const folder = join(out, variant);
  mkdirSync(folder, { recursive: true });
  for (const [suffix, bytes] of files) writeFileSync(join(folder, name + suffix), bytes);
}

function Pango(entry) {
  return entry.toString('utf8');
}

// The words after the first that share an entry become synonyms of the
// first: the index keeps the rest in their order.
function WithSynonyms(words) {
  const first = new Map();
  const kept = [];
  const moved = [];
  for (const w of words) {
    const key = `${w.offset}:${w.size}`;
    if (first.has(key)) {
      moved.push({ word: w.word, target: first.get(key) });
    } else {
      first.set(key, kept.length);
      kept.push(w);
    }
  }
  // Every fifth word kept is a synonym of itself too: its line is the
  // same, and merged.
  for (let i = 0; i < kept.length; i += 5) moved.push({ word: kept[i].word, target: i });
  const syn = Buffer.concat(moved.flatMap((s) => [s.word, Buffer.from([0]), Number(s.target, 4)]));
  return { kept, syn, count: moved.length };
}

const [ifoPath, out] = process.argv.slice(2);
if (!ifoPath || !out) Fail('usage: node variants.mjs NAME.ifo OUTDIR');
const fields = ReadInfo(ifoPath);
const name = basename(ifoPath, '.ifo');
const base = join(dirname(ifoPath), name);
const idx = readFileSync(`${base}.idx`);
const dict = gunzipSync(readFileSync(`${base}.dict.dz`));
const words = ReadWords(idx);

const wide = IdxOf(words, 8);
Write(out, 'wide', name, [
  ['.ifo', InfoText(fields, [['version', '3.0.0'], ['idxoffsetbits', 64], ['idxfilesize', wide.length]], [])],
  ['.idx', wide],
  ['.dict', dict],
]);

Write(out, 'gzipped', name, [
  ['.ifo', InfoText(fields, [], [])],
  ['.idx.gz', gzipSync(idx)],
  ['.dict', dict],
]);

const { kept, syn, count } = WithSynonyms(words);
const keptIdx = IdxOf(kept, 4);
Write(out, 'synonyms', name, [
  ['.ifo', InfoText(fields, [['wordcount', kept.length], ['idxfilesize', keptIdx.length], ['synwordcount', count]], [])],
  ['.idx', keptIdx],
  ['.syn', syn],
  ['.dict', dict],
]);

const html = Rewrite(words, dict, (entry) => Buffer.from(Pango(entry).replaceAll('\n', '<br>\n'), 'utf8'));
const htmlIdx = IdxOf(html.words, 4);
Write(out, 'html', name, [
  ['.ifo', InfoText(fields, [['sametypesequence', 'h'], ['idxfilesize', htmlIdx.length]], [])],
  ['.idx', htmlIdx],
  ['.dict.dz', gzipSync(html.dict)],
]);

Write(out, 'xdxf', name, [
  ['.ifo', InfoText(fields, [['sametypesequence', 'x']], [])],
  ['.idx', idx],
  ['.dict.dz', gzipSync(dict)],
]);

const sound = Buffer.concat([Buffer.from('W'), Number(4, 4), Buffer.from('RIFF')]);
const typed = Rewrite(words, dict, (entry, number) =>
  Buffer.concat([Buffer.from('g'), entry, Buffer.from([0]), ...(number % 10 === 0 ? [sound] : [])]),
);
const typedIdx = IdxOf(typed.words, 4);
Write(out, 'typed', name, [
  ['.ifo', InfoText(fields, [['idxfilesize', typedIdx.length]], ['sametypesequence'])],
  ['.idx', typedIdx],
  ['.dict.dz', gzipSync(typed.dict)],
]);
