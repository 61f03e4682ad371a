// Prints, a line each, a shell command that checks one of the tests' own
// files as it compiles alone: the build compiles them a batch to a
// translation unit, where one file's include would hide another's missing
// one. The commands are the build's own for the _files targets, which
// compile each file alone, with the output dropped for a check of syntax
// and meaning only. The FILEs after the database are left out, since
// another check (clang-tidy's) compiles them each alone already.
//
//   node .ci/each_test_file.mjs BUILD/compile_commands.json [FILE...]
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

const commands = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const checkedElsewhere = new Set(process.argv.slice(3).map((file) => resolve(file)));
const quoted = (text) => `'${text.replaceAll("'", "'\\''")}'`;
let found = 0;
for (const { directory, command, file } of commands) {
  if (!/_files\.dir\//.test(command) || !file.endsWith('.cpp')) continue;
  if (checkedElsewhere.has(resolve(directory, file))) continue;
  const checked = command.replace(/ -o \S+ -c /, ' -fsyntax-only ');
  if (checked === command) throw new Error(`no output to drop in the command for ${file}`);
  console.log(`cd ${quoted(directory)} && ${checked}`);
  found += 1;
}
if (found === 0) throw new Error('no test file compiled alone in the build');
