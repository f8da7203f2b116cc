#!/usr/bin/env python3
"""Every relative link and picture of the README and the manuals resolves.

    link_check.py SOURCE_ROOT

A link to a Markdown file's heading (manual.md#a-heading) must name a
heading of that file, spelled as the repository's web view spells anchors;
one into an HTML page must name one of its anchors.
Links to other sites are not fetched.
"""
import pathlib
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
HTML_SOURCE = re.compile(r"<(?:img|a)\s[^>]*(?:src|href)=\"([^\"]+)\"")
FENCE = re.compile(r"^\s*(```|~~~)")


def prose_lines(path):
    """The file's lines outside fenced code blocks."""
    inside = False
    for line in path.read_text(encoding="utf-8").splitlines():
        if FENCE.match(line):
            inside = not inside
            continue
        if not inside:
            yield line


def anchor_of(heading):
    text = heading.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    found = set()
    for line in prose_lines(path):
        match = re.match(r"^#{1,6}\s+(.*)$", line)
        if match:
            found.add(anchor_of(match.group(1)))
    return found


def html_anchors(path):
    text = path.read_text(encoding="utf-8")
    return set(re.findall(r"\b(?:name|id)=\"([^\"]+)\"", text))


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    documents = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    problems = []
    for document in documents:
        # Whole text, as a link's words may wrap onto the next line.
        prose = "\n".join(prose_lines(document))
        for target in LINK.findall(prose) + HTML_SOURCE.findall(prose):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                continue
            file_part, _, fragment = target.partition("#")
            destination = (document.parent / file_part).resolve() if file_part else document
            where = f"{document.relative_to(root)}: {target}"
            if not destination.exists():
                problems.append(f"{where}: no such file")
            elif fragment and destination.suffix == ".md" and fragment not in anchors(destination):
                problems.append(f"{where}: no such heading")
            elif fragment and destination.suffix == ".html" and fragment not in html_anchors(destination):
                problems.append(f"{where}: no such anchor")
    for problem in problems:
        print(problem)
    print(f"{len(documents)} documents checked, {len(problems)} broken links")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
