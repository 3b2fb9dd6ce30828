#!/usr/bin/env python3
"""The layer check on small made-up trees: what it lets through and what it reports."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

LAYERS = ['core', 'board', 'ui']


def tree(files):
    """A temporary tree of the given {path: text} files (plus every layer's folder)."""
    root = tempfile.TemporaryDirectory()
    for folder in ['engine', 'app'] + LAYERS:
        os.makedirs(os.path.join(root.name, folder), exist_ok=True)
    for path, text in files.items():
        full = os.path.join(root.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w') as f:
            f.write(text)
    return root


class LayerCheck(unittest.TestCase):
    def problems(self, files):
        with tree(files) as root:
            return check_layers.check(root, LAYERS)

    def test_cases(self):
        cases = [
            # (name, files, expected fragments of the report; none: clean)
            ('downward includes', {
                'board/a.cpp': '#include "core/x.h"\n#include "engine/world.h"\n#include "board/a.h"\n',
                'ui/b.h': '#include "board/a.h"\n#include <vector>\n',
                'app/main.cpp': '#include "ui/b.h"\n'}, []),
            ('an include of a higher layer', {
                'board/a.cpp': '#include "ui/b.h"\n'},
             ['board/a.cpp: #include "ui/b.h": ui/ is above board/']),
            ('the engine includes a game folder', {
                'engine/w.h': '  #  include "core/x.h"\n'},
             ['engine/w.h', 'core/ is above engine/']),
            ('a circle', {
                'board/a.cpp': '#include "ui/b.h"\n',
                'ui/b.cpp': '#include "board/a.h"\n'},
             ['ui/ is above board/', 'in a circle: board -> ui -> board']),
            ('a circle through three folders', {
                'core/a.cpp': '#include "ui/b.h"\n',
                'ui/b.cpp': '#include "board/a.h"\n',
                'board/a.cpp': '#include "core/a.h"\n'},
             ['in a circle: board -> core -> ui -> board']),
            ('system and unknown folders are not layers', {
                'core/a.cpp': '#include "fmt/format.h"\n#include "tweeny/tweeny.h"\n'}, []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                report = '\n'.join(self.problems(files))
                if not expected:
                    self.assertEqual(report, '')
                for fragment in expected:
                    self.assertIn(fragment, report)

    def test_exit_status(self):
        with tree({'board/a.cpp': '#include "ui/b.h"\n'}) as root:
            self.assertEqual(check_layers.main(['check', root] + LAYERS), 1)
        with tree({'ui/a.cpp': '#include "board/b.h"\n'}) as root:
            self.assertEqual(check_layers.main(['check', root] + LAYERS), 0)
            self.assertEqual(check_layers.main(['check', root, 'core', 'nowhere']), 2)


if __name__ == '__main__':
    unittest.main()
