#!/usr/bin/env python3
"""The pattern fit's table is C++: every gamma it writes must be a float literal the compiler
takes, whole numbers included."""
import argparse
import os
import re
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
sys.dont_write_bytecode = True  # no cache beside the tool in the source tree
sys.path.insert(0, TOOLS)
import fitpatterns  # noqa: E402

LITERAL = re.compile(r'^[0-9]+(\.[0-9]*)?(e[+-]?[0-9]+)?f$')


def is_float_literal(text):
    return bool(LITERAL.match(text)) and ('.' in text or 'e' in text)


class FloatLiteral(unittest.TestCase):
    def test_every_value_is_a_literal_of_itself(self):
        for value in (175.0, 1.0, 2.43572, 19.58314, 1e7, 1.2e-05, 0.5):
            text = fitpatterns.float_literal(value)
            self.assertTrue(is_float_literal(text), text)
            self.assertAlmostEqual(float(text[:-1]), value, delta=abs(value) * 1e-5)


class Table(unittest.TestCase):
    def test_the_written_table_holds_only_float_literals(self):
        # Gammas that print as whole numbers at six digits, beside ordinary ones.
        index = {('pattern', 17): 0, ('pattern', 40): 1, ('pattern', 'rare'): 2, ('large', 5): 3,
                 ('capture', 1): 4}
        gamma = [175.0, 2.43572, 0.3, 123456.7, 30.0]
        with tempfile.TemporaryDirectory() as folder:
            args = argparse.Namespace(out=os.path.join(folder, 'table.inc'), records=['a.sgf'],
                                      min_count=5, sweeps=12, large=True, large_count=20)
            fitpatterns.write_table(args, index, gamma, 1.0, 100, 10, 0.4)
            with open(args.out) as f:
                entries = re.findall(r'^    \{(\d+), ([^}]*)\},$', f.read(), re.MULTILINE)
        self.assertEqual(len(entries), 3)
        for key, value in entries:
            self.assertTrue(is_float_literal(value), f'{key}: {value}')


if __name__ == '__main__':
    unittest.main()
