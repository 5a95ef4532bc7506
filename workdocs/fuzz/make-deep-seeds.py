#!/usr/bin/env python3
"""Deep seeds of workdocs_pagedocument_fuzz (seeds/pagedocument/): a page that holds, beside its
layers, 20,000 nested text elements, 140 KB, which written back with an indentation per level
would take 800 MB. Run from this folder."""

DEPTH = 20000
HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
        '<wkx xmlns="http://lumeno.org/ns/wkx/1.0" xmlns:xlink="http://www.w3.org/1999/xlink">\n'
        '<template><page id="P1"><app><entry type="textbox" name="title" width="80mm" height="40">'
        '<ftextbox style="font-size:18;">Title</ftextbox></entry></app>')
TAIL = '</page></template></wkx>\n'
with open('seeds/pagedocument/deep-text.wkx', 'w') as f:
    f.write(HEAD + '<t>' * DEPTH + 'deep' + '</t>' * DEPTH + TAIL)
