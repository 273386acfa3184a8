#!/usr/bin/env python3
"""The page's words as a program gives them (page_words.py): its title and text taken as given,
escaped, and never read as the template's marks, so that a text naming @BUTTONS@ makes no second
set of buttons and a title naming @INTRO@ puts no markup in the title.

    page_words_test.py TOOLS_WEB_DIR
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1))
import page_words  # noqa: E402

TEMPLATE = os.path.join(os.path.dirname(page_words.__file__), "index.html")


class Words(unittest.TestCase):
    def page(self, title, text, keys="A X"):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "w.words")
            with open(path, "w", encoding="utf-8") as f:
                f.write(f"title: {title}\nkeys: {keys}\n\n{text}\n")
            with open(TEMPLATE, encoding="utf-8") as f:
                return page_words.page(f.read(), page_words.read_words(path), "rom.nds")

    def test_marks_in_the_words_are_words(self):
        html = self.page("Game @INTRO@ <b>", "Press @BUTTONS@ & @PAGE_TITLE@.")
        self.assertEqual(html.count('data-key="A"'), 1)
        self.assertIn("<title>Game @INTRO@ &lt;b&gt;</title>", html)
        self.assertIn("Press @BUTTONS@ &amp; @PAGE_TITLE@.", html)

    def test_x_and_y_have_buttons(self):
        html = self.page("Game", "Text", keys="X Y")
        self.assertIn('data-key="X"', html)
        self.assertIn('data-key="Y"', html)


if __name__ == "__main__":
    unittest.main(verbosity=2)
