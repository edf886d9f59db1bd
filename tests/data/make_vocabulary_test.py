#!/usr/bin/env python3
"""tools/make_vocabulary.py on a tiny tree of fake packages laid out as scripts/data.sh unpacks
them, with the analyser's answers read from a file in place of lt-proc's."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "make_vocabulary.py")

PAROLOTTERO_COPYRIGHT = """Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: parolottero
Source: https://example.org/parolottero

Files: *
Copyright: 2021 The game's author
License: AGPL-3

Files: language_data/italian*
Copyright: 2016 The list's author
License: MIT

License: MIT
 The MIT licence's text.

License: AGPL-3
 The AGPL's text.
"""

FILES = {
    "parolottero-data-it/usr/share/games/parolottero/language_data/italian.wordlist":
        "a\ne\ndi\nma\ncasa\nbella\nbello\ndella\nroma\nl'altro\n",
    "witalian/usr/share/dict/italian": "Roma\nperché\nè\nx-ray\nzzz\n",
    # 1000 counted in all; "Casa" is capitalised and CASA no name: it does not count for it.
    "onboard-data/usr/share/onboard/models/it_IT.lm":
        "\\data\\\nngram 1=7\n\n\\1-grams:\n1 <s>\n400 di\n25 casa\n50 Casa\n150 bella\n350 Roma\n25 ma\n"
        "\\2-grams:\n9 di casa\n\\end\\\n",
    "zxcvbn-ts-language-it/package/src/commonWords.json": '["di", "casa", "perché"]',
    "zxcvbn-ts-language-it/package/package.json": '{"name": "@zxcvbn-ts/language-it", "license": "MIT"}',
    "zxcvbn-ts-language-it/package/LICENSE.txt": "Copyright (c) The npm package's authors\n",
    "parolottero-data-it/usr/share/doc/parolottero-data-it/copyright": PAROLOTTERO_COPYRIGHT,
    "witalian/usr/share/doc/witalian/copyright": "Copyright: The list's author\nLicense: GPL-3+\n",
    "onboard-data/usr/share/doc/onboard-data/copyright": "Copyright: The model's author\n",
    "apertium-spa-ita/usr/share/doc/apertium-spa-ita/copyright": "Copyright: The analyser's authors\n",
    "festlex-ifd/usr/share/doc/festlex-ifd/copyright": "Copyright: The lexicon's authors\n",
    "dasher-data/usr/share/dasher/training_italian_IT.txt": "Casa bella. Casa bella.\n",
    # Two senses of CASA, one of BELLO; "in gamba" is no one word and is left out.
    "mythes-it/usr/share/mythes/th_it_IT_v2.dat":
        "UTF-8\ncasa|2\n(s.f.)|abitazione|dimora\n(s.f.)|famiglia\nbello|1\n(agg.)|carino|in gamba\n",
    "mythes-it/usr/share/doc/mythes-it/copyright": "Copyright: The thesaurus's authors\n",
    "dasher-data/usr/share/doc/dasher-data/copyright": "Copyright: The training text's authors\n",
    "versions.txt": "parolottero-data-it 1.0-1.1\n@zxcvbn-ts/language-it 3.0.2\n",
}
# The training text's two sentences are START CASA BELLA END, CASA read as a noun of either
# gender (bits 4, 5), BELLA as an adjective (9): 6 pairs in all, START's share going half to each
# of CASA's readings. Readings before: START 2, 4 1, 5 1, 9 2; after: 4 1, 5 1, 9 2, END 2; 16
# cells, each smoothed by half a count. So BELLA ends a sentence log2((2.5/14) / (2/6 * 2/6)) =
# 0.68 bits more often than by chance; an empty sentence (START END) is seen nowhere.
EXPECTED_GRAMMAR = {"+\t9\t32\t68", "+\t31\t32\t-164", "+\t4\t9\t95", "+\t31\t5\t95"}
# Latin-1, as the lexicon is. Its readings join the analyser's: CASA is the analyser's feminine
# noun and the lexicon's masculine one, BELLO and ROMA take the lexicon's; PERCHE, which the
# analyser reads as a conjunction (a closed class), keeps only that.
FESTLEX = ('MNCL\n("bello" A-MS (((b E1 l) 1) ((l o) 0)))\n("casa" S-MS (((k a1) 1) ((s a) 0)))\n'
           '("roma" S-ng (((r o1) 1) ((m a) 0)))\n("perché" C (((p e r) 0) ((k e1) 1)))\n')
ANALYSES = """^a/a<pr>$
^e/e<cnjcoo>$
^è/essere<vbser><pri><p3><sg>$
^di/di<pr>$
^ma/ma<cnjcoo>$
^casa/casa<n><f><sg>$
^bella/bello<adj><f><sg>$
^della/di<pr>+il<det><def><f><sg>$
^perché/perché<cnjadv>/perché<adv><itg>$
^Roma/*Roma$
^bello/*bello$
"""

# The corpora's probabilities: onboard's counts over 1000; zxcvbn's Zipf constant is the median of
# onboard's p times rank over the shared words DI (0.4 * 1) and CASA (0.025 * 2): 0.225. The two
# disagree on both words, each one's way:
#   DI     sqrt(0.4 * 0.225/1)    = 0.3     -> 174 centibits (the geometric mean)
#   CASA   sqrt(0.025 * 0.225/2)  = 0.0530  -> 424
#   PERCHE 0.225/3                = 0.075   -> 374 (zxcvbn alone)
#   BELLA  0.15                             -> 274 (onboard alone)
#   ROMA   0.35 (a name: its capitalised count counts) -> 151
#   MA     0.025                            -> 532, the rarest counted
# A and E are shorter than any counted word and of closed classes: A (a preposition) costs what
# DI costs, E (a coordinating conjunction as e) what MA costs. BELLO and DELLA, counted nowhere,
# cost the rarest's 532 + 200, and so does ZZZ, which no source tags.
EXPECTED_RANK = """# rotaletterino rank 1
A\t174\t10000
BELLA\t274\t200
BELLO\t732\t100
CASA\t424\t30
DELLA\t732\t2000
DI\t174\t10000
E\t532\ta0000
MA\t532\t20000
PERCHE\t374\t240000
ROMA\t151\t20000000
ZZZ\t732\t0
"""
# BELLA is in BELLO's sense through its lemma (the analyser's), BELLO as a headword the analyser
# does not know; CASA in both of its own.
EXPECTED_RELATED = "# rotaletterino related 1\nBELLA\t2\nBELLO\t2\nCASA\t0,1\n"
# Sorted, one line each; ROMA only as the name witalian writes; no apostrophe, no hyphen.
EXPECTED_WORDS = "Roma\na\nbella\nbello\ncasa\ndella\ndi\ne\nma\nperché\nzzz\nè\n"


def make_tree(root):
    for path, text in FILES.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(text)
    lex = os.path.join(root, "festlex-ifd/usr/share/festival/dicts/ifd/lex.out")
    os.makedirs(os.path.dirname(lex), exist_ok=True)
    with open(lex, "w", encoding="latin-1") as f:
        f.write(FESTLEX)
    with open(os.path.join(root, "analyses.txt"), "w", encoding="utf-8") as f:
        f.write(ANALYSES)


def run_tool(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)


class Fixture(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.dir.name, "sources")
        self.out = os.path.join(self.dir.name, "out")
        make_tree(self.root)

    def tearDown(self):
        self.dir.cleanup()

    def build(self, *extra):
        return run_tool("--sources", self.root, "--out", self.out,
                        "--analyses", os.path.join(self.root, "analyses.txt"), *extra)

    def read(self, name):
        with open(os.path.join(self.out, name), encoding="utf-8", newline="") as f:
            return f.read()


class Build(Fixture):
    def test_the_vocabulary_and_its_ranks(self):
        done = self.build()
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.read("vocabolario.txt"), EXPECTED_WORDS)
        rank = self.read("vocabolario.rank").splitlines(keepends=True)
        grammar = [line for line in rank if line.startswith("+\t")]
        self.assertEqual(len(grammar), 16)
        self.assertEqual(rank[1:17], grammar)  # right after the header, before the words
        self.assertLessEqual(EXPECTED_GRAMMAR, {line.rstrip("\n") for line in grammar})
        self.assertEqual("".join(line for line in rank if line not in grammar), EXPECTED_RANK)
        self.assertEqual(self.read("vocabolario.attinenze"), EXPECTED_RELATED)
        self.assertIn("related: 3 senses of the thesaurus, 3 words in one at least", done.stdout)
        # The fit and the tallies are told.
        self.assertIn("p = 0.225 / rank", done.stdout)
        self.assertIn("11 words (1 names)", done.stdout)
        self.assertIn("tags: 8 from apertium, 2 from festlex-ifd, 1 from none", done.stdout)

    def test_the_licences_name_each_package_and_copy_what_covers_the_part_taken(self):
        done = self.build()
        self.assertEqual(done.returncode, 0, done.stderr)
        licences = self.read("vocabolario.licenze.txt")
        for line in ["parolottero-data-it 1.0-1.1 (Debian)", "@zxcvbn-ts/language-it 3.0.2 (npm)",
                     "Copyright: 2016 The list's author", " The MIT licence's text.",
                     "Upstream-Name: parolottero", "Copyright: The list's author",
                     "Copyright: The model's author", "Copyright: The analyser's authors",
                     "Copyright: The lexicon's authors", "Copyright (c) The npm package's authors",
                     "Copyright: The training text's authors", "Copyright: The thesaurus's authors",
                     '"license": "MIT"', "CC-BY-SA-3.0"]:
            self.assertIn(line, licences)
        # The game's own stanza and licence cover no part of the list.
        self.assertNotIn("AGPL", licences)
        self.assertNotIn("The game's author", licences)


class MissingSource(Fixture):
    def test_a_missing_source_names_the_package_that_brings_it(self):
        missing = os.path.join(self.dir.name, "nowhere", "file")
        for option, package in [("--parolottero", "Debian package parolottero-data-it"),
                                ("--witalian", "Debian package witalian"),
                                ("--onboard", "Debian package onboard-data"),
                                ("--zxcvbn", "npm package @zxcvbn-ts/language-it@3.0.2"),
                                ("--festlex", "Debian package festlex-ifd"),
                                ("--dasher", "Debian package dasher-data"),
                                ("--mythes", "Debian package mythes-it")]:
            with self.subTest(option=option):
                done = self.build(option, missing)
                self.assertEqual(done.returncode, 2)
                self.assertIn(missing + " not found", done.stderr)
                self.assertIn(package, done.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.out, "vocabolario.rank")))

    def test_the_analyser_and_its_program_are_named_when_missing(self):
        # Without the analyses read from a file, the analyser is run: the fixture has none.
        done = run_tool("--sources", self.root, "--out", self.out)
        self.assertEqual(done.returncode, 2)
        self.assertIn("Debian package apertium-spa-ita", done.stderr)
        analyser = os.path.join(self.root, "apertium-spa-ita/usr/share/apertium/apertium-spa-ita/ita-spa.automorf.bin")
        os.makedirs(os.path.dirname(analyser))
        open(analyser, "w").close()
        done = run_tool("--sources", self.root, "--check", "--lt-proc", os.path.join(self.dir.name, "no-lt-proc"))
        self.assertEqual(done.returncode, 2)
        self.assertIn("Debian package lttoolbox", done.stderr)


if __name__ == "__main__":
    unittest.main()
