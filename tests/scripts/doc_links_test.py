#!/usr/bin/env python3
"""Every relative link of the README and the notes in doc/ and bench/ leads to a file of the tree,
and every #anchor to a heading of that file (as GitHub makes anchors of headings)."""
import pathlib
import re
import sys

top = pathlib.Path(sys.argv[1])
pages = [top / 'README.md', top / 'bench' / 'README.md', *sorted((top / 'doc').glob('*.md'))]


def anchors(page):
    found = set()
    in_code = False
    for line in page.read_text(encoding='utf-8').splitlines():
        if line.startswith('```'):
            in_code = not in_code
        m = None if in_code else re.match(r'#{1,6}\s+(.*)', line)
        if m:
            slug = re.sub(r'[^\w\- ]', '', m.group(1).strip().lower()).replace(' ', '-')
            found.add(slug)
    return found


faults = []
for page in pages:
    text = page.read_text(encoding='utf-8')
    for target in re.findall(r'\]\(([^)\s]+)\)', text):
        if re.match(r'[a-z]+:', target):
            continue  # an address outside the tree
        path, _, anchor = target.partition('#')
        linked = (page.parent / path).resolve() if path else page
        if not linked.exists():
            faults.append(f'{page.relative_to(top)}: {target}: no such file')
        elif anchor and linked.suffix == '.md' and anchor not in anchors(linked):
            faults.append(f'{page.relative_to(top)}: {target}: no such heading')
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
