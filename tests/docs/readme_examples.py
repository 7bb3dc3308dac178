#!/usr/bin/env python3
"""Writes the C examples of a Markdown page (its ```c blocks) as one
program: blocks with an #include go to file scope, the others into main(),
each in the page's order; every `int <name> = <call>;` they declare is then
checked to be 1, each failure printed with its name.

Usage: readme_examples.py PAGE OUTPUT"""

import re
import sys

BLOCK = re.compile(r"^```c[ \t]*\n(.*?)^```[ \t]*$", re.MULTILINE | re.DOTALL)
RESULT = re.compile(r"^\s*int\s+([A-Za-z_]\w*)\s*=", re.MULTILINE)


def main(page, output):
    with open(page, encoding="utf-8") as f:
        blocks = BLOCK.findall(f.read())
    file_scope = [b for b in blocks if "#include" in b]
    body = [b for b in blocks if "#include" not in b]
    results = [name for b in body for name in RESULT.findall(b)]
    if not file_scope or not results:
        sys.exit(f"{page}: no C examples with results")
    checks = "".join(
        f'  if ({name} != 1) {{\n'
        f'    printf("%s returned %d\\n", "{name}", {name});\n'
        f"    failed = 1;\n  }}\n" for name in results)
    indented = "".join(
        "".join(f"  {line}" if line.strip() else line
                for line in b.splitlines(True)) for b in body)
    program = (
        f"/* The C examples of {page}, written out by readme_examples.py. */\n"
        "#include <stdio.h>\n\n"
        + "\n".join(file_scope) +
        "\nint main(void) {\n  int failed = 0;\n" + indented + checks +
        f'  if (!failed) printf("{len(results)} example calls returned 1\\n");\n'
        "  return failed;\n}\n")
    try:
        with open(output, encoding="utf-8") as f:
            if f.read() == program:
                return
    except OSError:
        pass
    with open(output, "w", encoding="utf-8") as f:
        f.write(program)


if __name__ == "__main__":
    main(*sys.argv[1:])
