#!/usr/bin/env python3
"""Checks every relative link of the Markdown pages given (or of README.md,
CONTRIBUTING.md and docs/*.md): the file or folder it names exists, and an
anchor (#part) names a heading of the page it points into, as GitHub makes
anchors from headings. Links to other sites are not followed: no network.
Prints each broken link as FILE:LINE: TARGET: WHY and fails if there is one."""

import glob
import os
import re
import sys

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
HEADING = re.compile(r"^\s{0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s{0,3}(```|~~~)")
INLINE_CODE = re.compile(r"(`+)(?:(?!\1).)+\1")
EXTERNAL = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def prose_lines(path):
    """(number, text) of each line outside fenced code, inline code cut."""
    in_fence = None
    with open(path, encoding="utf-8") as page:
        for number, line in enumerate(page, 1):
            fence = FENCE.match(line)
            if fence:
                if in_fence is None:
                    in_fence = fence.group(1)
                elif fence.group(1) == in_fence:
                    in_fence = None
                continue
            if in_fence is None:
                yield number, INLINE_CODE.sub("", line.rstrip("\n"))


def slug(heading):
    """GitHub's anchor for a heading: lower case, markup and punctuation
    dropped (hyphens and underscores kept), spaces made hyphens."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # link text only
    text = re.sub(r"[`*]", "", text).strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        seen, found = {}, set()
        for _, line in prose_lines(path):
            heading = HEADING.match(line)
            if heading:
                base = slug(heading.group(2))
                count = seen.get(base, 0)
                seen[base] = count + 1
                found.add(base if count == 0 else f"{base}-{count}")
        cache[path] = found
    return cache[path]


def problems(page, checked):
    # Link text may run over several lines: the whole page's prose at once,
    # with code blanked, so each match's offset gives its line.
    lines = {}
    for number, line in prose_lines(page):
        lines[number] = line
    text = "\n".join(lines.get(n, "") for n in range(1, max(lines, default=0) + 1))
    found = [(m.start(1), m.group(1)) for m in LINK.finditer(text)]
    found += [(m.start(1), m.group(1))
              for m in re.finditer(REFERENCE.pattern, text, re.MULTILINE)]
    for offset, target in sorted(found):
        number = text.count("\n", 0, offset) + 1
        if EXTERNAL.match(target):
            continue
        checked.append(target)
        path, _, anchor = target.partition("#")
        where = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
        try:
            os.stat(where)
        except OSError:
            yield number, target, "no such file or folder"
            continue
        if anchor:
            if not where.endswith(".md") or os.path.isdir(where):
                yield number, target, "anchor into a page that is not Markdown"
            elif anchor not in anchors(where):
                yield number, target, f"no heading of {where} has this anchor"


def main(pages):
    if not pages:
        pages = glob.glob("README.md") + glob.glob("CONTRIBUTING.md")
        pages += sorted(glob.glob("docs/*.md"))
    broken, checked = 0, []
    for page in pages:
        for number, target, why in problems(page, checked):
            print(f"{page}:{number}: {target}: {why}")
            broken += 1
    if broken:
        return 1
    print(f"links: {len(checked)} relative links and anchors of "
          f"{len(pages)} pages all found")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
