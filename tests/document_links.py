#!/usr/bin/env python3
"""Every link between the documents leads somewhere: to a file that
exists and, after a #, to one of its headings; in the tree, and in the
folder where the documents are installed side by side.
usage: document_links.py SOURCE_DIR INSTALLED_DOCS_DIR"""

import pathlib
import re
import sys

LINK = re.compile(r'\]\(([^)\s]+)\)')
HEADING = re.compile(r'^#+ (.*)$', re.M)


def slug(heading):
    """A heading's anchor, as the forges make it."""
    text = re.sub(r'[`*_]', '', heading.strip().lower())
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def faults(documents):
    found = []
    anchors = {}
    for path in documents:
        anchors[path.resolve()] = {slug(h) for h in HEADING.findall(path.read_text())}
    for path in documents:
        for target in LINK.findall(path.read_text()):
            if re.match(r'[a-z]+:', target):
                continue
            name, _, anchor = target.partition('#')
            linked = (path.parent / name).resolve() if name else path.resolve()
            if not linked.exists():
                found.append('%s: %s: no such file' % (path, target))
            elif anchor and linked.suffix == '.md':
                if linked not in anchors:
                    anchors[linked] = {slug(h) for h in HEADING.findall(linked.read_text())}
                if anchor not in anchors[linked]:
                    found.append('%s: %s: no such heading' % (path, target))
    return found


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    source, installed = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    tree = [source / 'README.md', source / 'docs' / 'DETAILS.md',
            source / 'docs' / 'MEASUREMENTS.md']
    beside = [installed / name for name in ('README.md', 'DETAILS.md', 'MEASUREMENTS.md')]
    found = faults(tree) + faults(beside)
    for fault in found:
        print(fault)
    print('%d documents in the tree and installed: %d dead links' % (len(tree + beside),
                                                                     len(found)))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
