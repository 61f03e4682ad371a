// Prints, a line each, a shell command that checks one of the tests' own
// files as it compiles alone: the build compiles them a batch to a
// translation unit, where one file's include would hide another's missing
// one. The commands are the build's own for the test programs' _files
// targets, which compile each file alone, with the output dropped for a
// check of syntax and meaning only.
//
//   node .ci/each_test_file.mjs BUILD/compile_commands.json
import { readFileSync } from 'node:fs';

const commands = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const quoted = (text) => `'${text.replaceAll("'", "'\\''")}'`;
let found = 0;
for (const { directory, command, file } of commands) {
  if (!/_files\.dir\//.test(command) || !file.endsWith('.cpp')) continue;
  const checked = command.replace(/ -o \S+ -c /, ' -fsyntax-only ');
  if (checked === command) throw new Error(`no output to drop in the command for ${file}`);
  console.log(`cd ${quoted(directory)} && ${checked}`);
  found += 1;
}
if (found === 0) throw new Error('no test file compiled alone in the build');
