#!/usr/bin/env python3
"""Malformed-input harness for ZEK and ZEKTRA (by hand, not part of ctest).

Build the programs with the sanitizers first:
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEK_TESTS=OFF \
        -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,float-cast-overflow -D_GLIBCXX_ASSERTIONS -fno-omit-frame-pointer -O1"
  ninja -C build-asan ZEK ZEKTRA
then:
  tools/fuzzdecks.py [--bin build-asan] [--seconds 120] [--out fuzz-out] [--only zek|zektra] [--solve]

Every deck that crashes, hangs, trips a sanitizer, ends with status 0 after
an " ERROR : " line, or ends non-zero without any message is kept under
--out with its console and the sanitizer report.
"""
import argparse
import concurrent.futures
import glob
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def card(fields, width=8):
    s = ""
    for k, f in enumerate(fields):
        w = 8 if k == 0 else width
        s += f[:w].ljust(w)
    return s.rstrip()


def corpus_cards():
    """Card lines of the unit tests' card({...}) calls, plus the example decks."""
    lines = []
    pat = re.compile(r'card\(\{((?:\s*"[^"]*"\s*,?)+)\}')
    for path in glob.glob(os.path.join(ROOT, "*", "*_test.cpp")) + glob.glob(
            os.path.join(ROOT, "*", "*", "*_test.cpp")):
        if "/translator/" in path:
            continue
        text = open(path, errors="replace").read()
        for m in pat.finditer(text):
            fields = re.findall(r'"([^"]*)"', m.group(1))
            lines.append(card(fields))
    for path in [os.path.join(ROOT, "examples", "rod.dat")] + glob.glob(os.path.join(ROOT, "tests", "decks", "*.dat")):
        bulk = False
        for ln in open(path, errors="replace").read().splitlines():
            if ln.startswith("BEGIN"):
                bulk = True
                continue
            if bulk and not ln.startswith("ENDDATA") and not ln.startswith("$"):
                lines.append(ln)
    return lines


def seed_decks():
    decks = []
    for path in [os.path.join(ROOT, "examples", "rod.dat")] + sorted(glob.glob(os.path.join(ROOT, "tests", "decks", "*.dat"))):
        decks.append(open(path, errors="replace").read())
    return decks


HEAD = "VERSION 7.24\nTITLE fuzz\nSOLUTION {sol}\n{ctl}BEGIN BULK\n"
BASE = [
    card(["GRID", "1", "", "0.", "0.", "0.", "", "123456"]),
    card(["GRID", "2", "", "100.", "0.", "0."]),
    card(["GRID", "3", "", "100.", "100.", "0."]),
    card(["GRID", "4", "", "0.", "100.", "0."]),
    card(["GRID", "5", "", "0.", "0.", "100."]),
    card(["GRID", "6", "", "100.", "0.", "100."]),
    card(["GRID", "7", "", "100.", "100.", "100."]),
    card(["GRID", "8", "", "0.", "100.", "100."]),
    card(["MAT1", "1", "2.1E5", "", "0.3", "7.8-9"]),
    card(["FORCE", "1", "2", "", "1000.", "1.", "0.", "0."]),
]

# Element, property and other cards with plausible fields; the fuzzer cuts
# and garbles them.
EXTRA = [
    ["CROD", "1", "1", "1", "2"], ["PROD", "1", "1", "2."],
    ["CBEAM", "2", "2", "2", "3", "0.", "0.", "1."], ["PBEAM", "2", "1", "10.", "100.", "100.", "", "200."],
    ["CBAR", "3", "3", "3", "4", "0.", "0.", "1."], ["PBAR", "3", "1", "10.", "100.", "100.", "200."],
    ["CMEMB", "4", "4", "1", "2", "3", "4"], ["PMEMB", "4", "1", "1."],
    ["CSOLID", "5", "5", "1", "2", "3", "4", "5", "6"], ["+", "7", "8"], ["PSOLID", "5", "1"],
    ["CSHEAR", "6", "6", "1", "2", "3", "4"], ["PSHEAR", "6", "1", "1."],
    ["CSHELL1", "7", "7", "1", "2", "3", "4"], ["PSHELL1", "7", "1", "1."],
    ["CSHELL2", "8", "8", "1", "2", "3", "4"], ["PSHELL2", "8", "1", "1."],
    ["CTRIA3", "9", "9", "1", "2", "3"], ["CQUAD4", "10", "9", "1", "2", "3", "4"],
    ["PSHELL", "9", "1", "1.", "1", "", "1"],
    ["CSHELL3", "11", "9", "5", "6", "7"], ["CSHELL4", "12", "9", "5", "6", "7", "8"],
    ["CMASS", "13", "", "2", "1.", "1.", "1."], ["CELAS2", "14", "1000.", "2", "1", "3", "1"],
    ["CDAMP2", "15", "10.", "2", "1", "3", "1"], ["CVISC", "16", "16", "2", "3"], ["PVISC", "16", "1.", "1."],
    ["CSTRIP", "17", "17", "2", "3"], ["PSTRIP", "17", "1", "1."],
    ["SPC", "1", "1", "123456"], ["SPC1", "1", "123", "1", "2"], ["SEQGP", "1", "2"],
    ["MPC", "3", "2", "1", "1.", "3", "1", "-1."], ["MPCADD", "4", "3"], ["RBE2", "20", "5", "123456", "6", "7"],
    ["COUPG", "1", "2", "3", "123"],
    ["CORD2R", "10", "0", "0.", "0.", "0.", "0.", "0.", "1."], ["+", "1.", "0.", "0."],
    ["CORD1R", "11", "1", "2", "3"], ["CORD2C", "12", "0", "0.", "0.", "0.", "0.", "0.", "1."], ["+", "1.", "0.", "0."],
    ["GRID", "30", "10", "1.", "2.", "3.", "11"],
    ["MAT2", "2", "1.E5", "0.", "0.", "1.E5", "0.", "1.E4"], ["MAT3", "3", "1.E5", "1.E5", "1.E5", ".3", ".3", ".3"],
    ["LAYERS", "5", "1"], ["+", "1", ".1", "0.", "1", ".1", "90."],
    ["SET", "1", "1", "THRU", "4"], ["FREEBODY", "1", "1", "2"],
    ["GRIDA", "100", "", "0.", "0.", "0."], ["SPLINE", "1", "100", "1", "2"],
    ["AERO", "0", "0", "1.", "1.", "1.", "1.", "1.", "1."], ["AESTAT", "1", ".1"], ["GUST", "1", ".1", "0.", "1"],
    ["WTFACT", "1"], ["+", "1", "1.", "1.", "1.", "1."],
    ["QLOAD1", "1", "1.", "1.", "1."], ["QLOAD2", "2", "1."], ["QPRESS", "1", "1."], ["DPRESS", "1", "1."],
    ["TABLE", "1"], ["+", "0.", "0.", "1.", "1.", "ENDT"],
    ["FORCE1", "1", "2", "10.", "1", "2"], ["MOMENT", "1", "2", "", "5.", "0.", "0.", "1."], ["MOMENT1", "1", "2", "1.", "1", "2"],
    ["PLOAD2", "1", "1.", "4", "7"], ["PLOAD4", "1", "10", "1."], ["TEMP", "1", "1", "100.", "2", "100."], ["TEMPD", "1", "20."],
    ["TLOAD", "1", "1", "1"], ["LOAD", "9", "1.", "1.", "1"], ["LOADF", "1", "2"], ["LOADQ", "1", "1."],
    ["AVECTOR", "1", "1.", "0.", "0."], ["ROTATIO", "1", "1.", "0.", "0."], ["DFORCE", "1", "2", "1."], ["DMOMENT", "1", "2", "1."],
    ["IDISP", "1", "2", "1", "1."], ["IVELO", "1", "2", "1", "1."], ["FREQ1", "1", "0.", "1.", "10"], ["FREQ2", "1", "1.", "10.", "5"],
    ["FREQ", "1", "1.", "2.", "3."], ["RLOAD", "1", "1", "1"], ["TABRND1", "1"], ["+", "1.", "1.", "10.", "1.", "ENDT"],
    ["TABRNDG", "1", "1", "1.", "1."], ["RANDPS", "1", "1", "1", "1.", "0.", "1"],
]
EXTRA_LINES = [card(f) for f in EXTRA]
# Whole cards: a continuation stays with its parent line.
EXTRA_CARDS = []
for f in EXTRA:
    if f[0] == "+" and EXTRA_CARDS:
        EXTRA_CARDS[-1] = EXTRA_CARDS[-1] + "\n" + card(f)
    else:
        EXTRA_CARDS.append(card(f))

CTL = ["DISPLACE ALL\n", "REACT ALL\n", "STRESS ALL\n", "FORCE ALL\n", "SPC 1\n", "MPC 4\n", "LOAD 9\n",
       "LMODES 3\n", "SHIFT 1.\n", "MASS LUMPED\n", "NEUTRAL DISPLACE ON\n", "SUBCASE 1\n", "SUBCASE 2\n",
       "GUST 1\n", "FREQ 1\n", "RANDOM 1\n", "PARAM POST 1 3\n", "SORT 5\n", "FIXOTO ON\n", "ECHO LOADS ON\n",
       "SOFTEXIT 1\n", "UNIVERSAL ON\n", "FEMAP ON\n", "PATRAN ON\n", "SDAMPING 1\n", "PRINT GRID\n", "DLOAD 1\n"]

HUGE = ["99999999999", "2147483647", "-2147483648", "2147483648", "1.E308", "-1.E308", "1.E+99", "1.-300",
        "-1", "-99999", "0", "0.", "1.E38", "3.4E38", "NaN", "INF", "ALL", "THRU", "-2147483647"]
GARB = ["\x00", "\xff", "\x7f", "\t", "\x1a", "\r", "\x01\x02\x03", "\xc3\xa9", "*", "+", ",", "=", "!", "$"]


def fields_of(line):
    name = line[:8]
    rest = line[8:]
    return [name] + [rest[i:i + 8] for i in range(0, max(len(rest), 8), 8)]


def mutate_line(line, rnd):
    op = rnd.randrange(12)
    if op == 0 and line:
        return line[:rnd.randrange(len(line) + 1)]                      # truncate
    if op == 1:
        f = fields_of(line)
        k = rnd.randrange(1, len(f) + 1)
        while len(f) <= k:
            f.append("")
        f[k] = rnd.choice(HUGE)
        return card(f)
    if op == 2:
        f = fields_of(line)
        k = rnd.randrange(1, len(f) + 1)
        while len(f) <= k:
            f.append("")
        f[k] = str(rnd.choice([0, -1, 1, 2, 3, 99, 999, 12345678, -5]))
        return card(f)
    if op == 3:
        p = rnd.randrange(len(line) + 1)
        return line[:p] + rnd.choice(GARB) + line[p + 1:]
    if op == 4:
        return line + "x" * rnd.choice([100, 1000, 10000])
    if op == 5:
        f = fields_of(line)
        return card(f[:rnd.randrange(1, max(2, len(f)))])              # too few fields
    if op == 6:
        return "+" + line[1:] if line else "+"
    if op == 7:
        return "*" + line[1:] if line else "*"
    if op == 8:
        f = fields_of(line)
        k = rnd.randrange(1, len(f) + 1)
        while len(f) <= k:
            f.append("")
        f[k] = ""
        return card(f)
    if op == 9:
        return line.replace(" ", "*", 1) if rnd.random() < .5 else line[:8].rstrip() + "*" + line[8:]
    if op == 10:
        return "".join(chr(rnd.randrange(256)) for _ in range(rnd.randrange(90)))
    return line


def semantic(line, rnd):
    """A field replaced by another well-formed number: ids that point nowhere, zero, negative, huge."""
    f = fields_of(line)
    k = rnd.randrange(1, max(2, len(f)))
    while len(f) <= k:
        f.append("")
    f[k] = rnd.choice(["0", "-1", "1", "2", "3", "4", "5", "9", "99", "100", "123456", "7", "-7", "0.", "-1.",
                       "1.E30", "1.E-30", "99999999", "2147483647", "-2147483647", "12", "1234567", "", "THRU", "ALL"])
    return card(f)


def keywords(path, first):
    """The words of a keyword table: quoted upper-case names in the file's first lines."""
    text = open(os.path.join(ROOT, path)).read().splitlines()[:first]
    return sorted(set(re.findall(r'"([A-Z][A-Z0-9]*)"', "\n".join(text))))


CTLWORDS = keywords("deck/CTLLIN.cpp", 111)
TRWORDS = keywords("translator/TRKEY.cpp", 46)


def control_line(rnd, words):
    items = []
    for _ in range(rnd.randrange(1, 8)):
        r = rnd.random()
        if r < .55:
            items.append(rnd.choice(words))
        elif r < .85:
            items.append(str(rnd.choice([0, 1, 2, 3, 5, 9, 10, 99, 999, -1, -99, 2147483647, -2147483648,
                                         99999999999, 123456])))
        else:
            items.append(rnd.choice(["1.", "-1.", "1.E300", "1.E-300", ".5", "1E5", "=", ",", "(", "ALL", "THRU", "x" * 90]))
    return " ".join(items)


def random_zek_deck(rnd, corpus):
    sol = rnd.choice([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, 99, 7, 7, 1, 0])
    ctl = "".join(rnd.sample(CTL, rnd.randrange(0, 5)))
    if rnd.random() < .3:
        ctl += "".join(control_line(rnd, CTLWORDS) + "\n" for _ in range(rnd.randrange(1, 6)))
    if rnd.random() < .2:
        c = ctl.splitlines() or ["SPC 1"]
        c[rnd.randrange(len(c))] = mutate_line(rnd.choice(c), rnd).replace("\n", " ")
        ctl = "\n".join(c) + "\n"
    cards = list(BASE) + rnd.sample(EXTRA_CARDS, rnd.randrange(1, 20))
    if rnd.random() < .3:
        cards += rnd.sample(corpus, min(len(corpus), rnd.randrange(0, 8)))
    rnd.shuffle(cards)
    lines = "\n".join(cards).split("\n")
    syntax = rnd.random() < .3
    for _ in range(rnd.randrange(0, 6)):
        i = rnd.randrange(len(lines))
        lines[i] = mutate_line(lines[i], rnd) if syntax else semantic(lines[i], rnd)
    if rnd.random() < .1:
        lines.insert(rnd.randrange(len(lines)), rnd.choice(lines))     # duplicate
    if rnd.random() < .1:
        lines.insert(rnd.randrange(len(lines)), rnd.choice(["INCLUDE", "INCLUDE ", "INCLUDE \"\"", "INCLUDE  nofile",
                                                           "INCLUDE  .", "INCLUDE  /", "INCLUDE  " + "a" * 70]))
    text = HEAD.format(sol=sol, ctl=ctl) + "\n".join(lines) + "\n"
    if rnd.random() > .1:
        text += "ENDDATA\n"
    if rnd.random() < .05:
        text = text[:rnd.randrange(len(text))]
    if rnd.random() < .05:
        p = rnd.randrange(len(text))
        text = text[:p] + "".join(chr(rnd.randrange(256)) for _ in range(20)) + text[p:]
    return text


def targeted_zek_decks():
    """One deck per named fault class."""
    out = []
    rod = open(os.path.join(ROOT, "examples", "rod.dat")).read()
    bl = rod.splitlines()
    out.append(("empty", ""))
    out.append(("only-version", "VERSION 7.24\n"))
    out.append(("no-begin", "VERSION 7.24\nSOLUTION 1\n"))
    out.append(("no-enddata", rod.replace("ENDDATA\n", "")))
    out.append(("no-bulk", "VERSION 7.24\nSOLUTION 1\nBEGIN BULK\nENDDATA\n"))
    out.append(("binary", "VERSION 7.24\nBEGIN BULK\n" + "".join(chr(i) for i in range(256)) * 3 + "\nENDDATA\n"))
    out.append(("longline", rod.replace("CROD    1", "CROD    1" + "1" * 10000)))
    out.append(("longctl", rod.replace("TITLE ", "TITLE " + "T" * 10000)))
    out.append(("only-cont", "VERSION 7.24\nBEGIN BULK\n+       1\n*       1\nENDDATA\n"))
    for sol in list(range(-2, 12)) + [99, 2147483647, -2147483648, 99999999999]:
        out.append(("sol%d" % sol, rod.replace("SOLUTION 1", "SOLUTION %d" % sol)))
    for inc in ["INCLUDE", "INCLUDE ", "INCLUDE \"\"", "INCLUDE  .", "INCLUDE  /", "INCLUDE  \"" + "x" * 80]:
        out.append(("inc", rod.replace("ENDDATA", inc + "\nENDDATA")))
    out.append(("dupgrid", rod.replace("CROD", "GRID    1               5.      0.      0.\nCROD")))
    out.append(("dupelem", rod.replace("PROD", "CROD    1       1       1       2\nPROD")))
    out.append(("unkgrid", rod.replace("CROD    1       1       1       2", "CROD    1       1       1       99")))
    out.append(("unkprop", rod.replace("CROD    1       1       1", "CROD    1       9       1")))
    out.append(("unkmat", rod.replace("PROD    1       1", "PROD    1       9")))
    out.append(("selfrod", rod.replace("CROD    1       1       1       2", "CROD    1       1       1       1")))
    out.append(("singular", rod.replace("123456\n", "\n")))
    out.append(("nomat", rod.replace("MAT1    1       2.1E5           0.3\n", "")))
    out.append(("zeroE", rod.replace("2.1E5", "0.")))
    out.append(("zeroA", rod.replace("2.\n", "0.\n")))
    for e in EXTRA:
        for n in range(1, len(e)):
            out.append(("few-" + e[0], HEAD.format(sol=1, ctl="") + "\n".join(BASE) + "\n" + card(e[:n]) + "\nENDDATA\n"))
        for h in ["-1", "0", "99999999", "2147483647", "-2147483648", "1.E300"]:
            for k in range(1, len(e)):
                f = list(e)
                f[k] = h
                out.append(("big-" + e[0], HEAD.format(sol=1, ctl="") + "\n".join(BASE) + "\n" + card(f) + "\nENDDATA\n"))
    return out


# Solution road: control requests and bulk changes that stress the static
# solve (singular and near-singular models, constraints, output requests).
SOLVE_CTL = ["DISPLACE ALL\n", "DISPLACE SET 1\n", "DISPLACE SET 99\n", "REACT ALL\n", "REACT FULL\n",
             "REACT FORCE ALL MOMENT RANGE 1 2\n", "GPFORCE ALL\n", "GPFORCE FOR SET 1\n", "GPFORCE SET 7\n",
             "FREEBODY ALL\n", "FREEBODY ON\n", "FREEBODY MOMENT ALL TRANSLA NONE\n", "ELFORCES ALL\n",
             "STRESS ALL\n", "CHECK ON\n", "OUTPUT GSTIFF\n", "OUTPUT GMASS\n", "OUTPUT GSTIFF GMASS\n",
             "OUTPUT GSTIFF BINARY\n", "FIXOTO ALL\n", "FIXOTO TRANSLA\n", "FIXOTO ROTATION\n",
             "FIXOTO ALL EPZERO 1.E-9 REACT ON ERROR GO\n", "FIXOTO ALL EPZERO 1.E300\n", "FIXOTO EPZERO 0.\n",
             "FIXOTO ERROR ON\n", "FIXOTO ERROR GO\n", "SPC 1\n", "SPC 99\n", "MPC 3\n", "MPC 4\n", "MPC 99\n",
             "LOAD 9\n", "LOAD 99\n", "SUBCASE 1\n", "SUBCASE 2\n", "SUBCASE 3\n", "ECHO LOADS ON\n",
             "EQNUM ON\n", "SEQGP ON\n", "NEUTRAL DISPLACE ON\n", "LMODES 3\n", "MASS LUMPED\n"]
SOLVE_BULK = [
    ["SET", "1", "1", "THRU", "4"], ["SET", "7", "2", "3"], ["SET", "1", "1", "THRU", "99999"],
    ["FREEBODY", "1", "1", "2"], ["FREEBODY", "2", "7", "99"],
    ["SPC", "1", "2", "123", "0.5"], ["SPC", "1", "2", "1", "1.E300"], ["SPC", "1", "2", "123456", "-1.E-300"],
    ["SPC", "1", "2", "1", "1."], ["SPC", "1", "2", "1", "2."], ["SPC", "1", "99", "1"],
    ["SPC1", "1", "123456", "1", "THRU", "8"], ["SPC1", "1", "0", "2"], ["SPC1", "1", "7", "2"],
    ["MPC", "3", "2", "1", "1.", "3", "1", "-1."], ["MPC", "3", "2", "1", "1.", "2", "1", "-1."],
    ["MPC", "3", "2", "1", "0.", "3", "1", "1."], ["MPC", "3", "1", "1", "1.", "2", "1", "-1."],
    ["MPC", "3", "3", "1", "1.E300", "2", "1", "1.E-300"], ["MPCADD", "4", "3"], ["MPCADD", "4", "4"],
    ["MPCADD", "4", "99"],
    ["RBE2", "20", "2", "123456", "3", "4"], ["RBE2", "21", "2", "123456", "2"], ["RBE2", "22", "1", "123456", "2"],
    ["RBE2", "23", "3", "123", "2"], ["RBE2", "24", "2", "1", "3"],
    ["FORCE", "1", "2", "", "1.E300", "1.", "0.", "0."], ["FORCE", "1", "2", "", "1.E-300", "0.", "1.", "0."],
    ["FORCE", "1", "2", "", "1.", "0.", "0.", "0."], ["FORCE", "2", "3", "", "1000.", "0.", "1.", "0."],
    ["FORCE", "3", "4", "", "-1.E30", "0.", "0.", "1."], ["MOMENT", "1", "2", "", "1.E300", "0.", "0.", "1."],
    ["LOAD", "9", "1.", "1.", "1", "1.E300", "2"], ["LOAD", "9", "1.E300", "1.E300", "1"], ["LOAD", "9", "1.", "1.", "9"],
    ["CROD", "40", "41", "2", "3"], ["PROD", "41", "1", "0."], ["PROD", "41", "1", "1.E300"], ["PROD", "41", "1", "1.E-300"],
    ["CROD", "42", "41", "2", "2"], ["CBEAM", "43", "44", "3", "3", "0.", "0.", "1."],
    ["CBEAM", "43", "44", "2", "3", "1.", "0.", "0."], ["PBEAM", "44", "1", "0.", "0.", "0.", "", "0."],
    ["PBEAM", "44", "1", "1.E300", "1.E300", "1.E300", "", "1.E300"], ["PBEAM", "44", "1", "10.", "100.", "100.", "", "200."],
    ["CBAR", "45", "46", "3", "4", "0.", "0.", "1."], ["CBAR", "45", "46", "4", "4", "0.", "0.", "1."],
    ["CBAR", "45", "46", "3", "4", "0.", "0.", "0."], ["PBAR", "46", "1", "0.", "0.", "0.", "0."],
    ["PBAR", "46", "1", "10.", "100.", "100.", "200."], ["PBAR", "46", "2", "10.", "100.", "100.", "200."],
    ["MAT1", "1", "0.", "", "0.3"], ["MAT1", "1", "1.E300", "", "0.3", "1.E300"], ["MAT1", "1", "1.E-300", "", "0.3"],
    ["MAT1", "1", "2.1E5", "", "0.5"], ["MAT1", "1", "2.1E5", "", "-1."], ["MAT1", "1", "-2.1E5", "", "0.3"],
    ["MAT1", "2", "1.E20", "", "0.3", "1."],
    ["GRID", "3", "", "100.", "0.", "0."], ["GRID", "2", "", "0.", "0.", "0."], ["GRID", "5", "", "1.E300", "0.", "0."],
    ["GRID", "1", "", "0.", "0.", "0."], ["GRID", "2", "", "100.", "0.", "0.", "", "123456"],
    ["CELAS2", "47", "1.E300", "2", "1", "3", "1"], ["CELAS2", "47", "0.", "2", "1", "3", "1"],
    ["CELAS2", "47", "-1000.", "2", "1", "0", "0"], ["CELAS2", "47", "1.E-300", "2", "1", "2", "1"],
    ["CMASS", "48", "", "2", "0.", "0.", "0."], ["CMASS", "48", "", "2", "-1.", "1.E300", "1."],
]
SOLVE_CARDS = [card(f) for f in SOLVE_BULK]


def solve_zek_deck(rnd, seeds):
    """A seed deck (or the base cube) with solve-road requests and bulk changes."""
    if rnd.random() < .6:
        seed = rnd.choice(seeds)
        head, _, bulk = seed.partition("BEGIN BULK\n")
        bulk = bulk.replace("ENDDATA\n", "").rstrip("\n").split("\n")
        head = "\n".join(l for l in head.split("\n") if not l.startswith("SOLUTION")) 
        sol = rnd.choice([1, 1, 1, 0])
        head = head.replace("VERSION 7.24\n", "VERSION 7.24\nSOLUTION %d\n" % sol, 1)
    else:
        head = HEAD.format(sol=rnd.choice([1, 1, 0]), ctl="")[:-len("BEGIN BULK\n")]
        bulk = list(BASE) + rnd.sample(EXTRA_CARDS[:8], rnd.randrange(1, 8))
    ctl = "".join(rnd.sample(SOLVE_CTL, rnd.randrange(0, 8)))
    if rnd.random() < .1:
        ctl += "".join("SUBCASE %d\nLOAD %d\n" % (k, rnd.choice([1, 2, 3, 9])) for k in range(1, rnd.randrange(2, 40)))
    lines = [l for l in bulk if l]
    for _ in range(rnd.randrange(0, 5)):                 # drop constraints and cards: mechanisms
        if lines and rnd.random() < .5:
            i = rnd.randrange(len(lines))
            if rnd.random() < .5:
                lines[i] = lines[i][:56].rstrip()        # GRID without its SPC field
            else:
                del lines[i]
    lines += rnd.sample(SOLVE_CARDS, rnd.randrange(0, 8))
    for _ in range(rnd.randrange(0, 3)):
        i = rnd.randrange(len(lines))
        lines[i] = semantic(lines[i], rnd)
    if rnd.random() < .2:
        for k in range(rnd.randrange(2, 60)):
            lines.append(card(["FORCE", str(k + 1), str(rnd.randrange(1, 12)), "", rnd.choice(["1.", "1.E300", "-1.E-300", "1000."]),
                               "1.", "0.", "0."]))
    rnd.shuffle(lines)
    if not head.endswith("\n"):
        head += "\n"
    return head + ctl + "BEGIN BULK\n" + "\n".join(lines) + "\nENDDATA\n"


NAS_CARDS = ["GRID", "CROD", "PROD", "MAT1", "CBAR", "PBAR", "CBEAM", "PBEAM", "CQUAD4", "CTRIA3", "PSHELL", "CHEXA",
             "CPENTA", "CTETRA", "PSOLID", "CONM2", "CELAS1", "CELAS2", "PELAS", "SPC", "SPC1", "FORCE", "MOMENT", "LOAD",
             "PLOAD2", "PLOAD4", "TEMP", "TEMPD", "CORD2R", "CORD2C", "CORD1R", "RBE2", "RBE3", "MPC", "EIGRL", "EIGR",
             "PARAM", "CSHEAR", "PSHEAR", "CDAMP2", "CVISC", "PVISC", "GRAV", "MAT2", "MAT8", "PCOMP", "ENDDATA", "INCLUDE",
             "SPCADD", "MPCADD", "FORCE1", "TLOAD1", "RLOAD1", "FREQ1", "TABLED1", "DAREA", "DLOAD", "CMASS2", "SPOINT"]
NAS_CASE = ["SOL 101", "SOL 103", "SOL 1", "SOL 999", "SOL", "CEND", "TITLE = x", "SUBCASE 1", "LOAD = 1", "SPC = 1",
            "DISP = ALL", "STRESS(PLOT) = ALL", "METHOD = 1", "ECHO = NONE", "SET 1 = 1 THRU 10", "SUBCASE 99999999999",
            "LABEL = " + "L" * 200, "BEGIN BULK", "$ comment", "ID A,B", "TIME 10"]


def nas_field(rnd):
    r = rnd.random()
    if r < .3:
        return str(rnd.randrange(-3, 20))
    if r < .5:
        return "%.3g" % rnd.uniform(-1000, 1000)
    if r < .6:
        return rnd.choice(HUGE)
    if r < .7:
        return ""
    if r < .8:
        return rnd.choice(["+C1", "*C1", "THRU", "BY", "ALL", "YES", "1.-3", "1.5D2", ".", "-", "E"])
    return "".join(rnd.choice("ABCXYZ0123456789.+-*, \t") for _ in range(rnd.randrange(1, 10)))


def random_nas_deck(rnd):
    lines = []
    if rnd.random() < .8:
        lines.append(rnd.choice(["SOL 101", "SOL 103", "SOL 1", "SOL 999", "SOL 200"]))
        lines += rnd.sample(NAS_CASE, rnd.randrange(0, 6))
        lines += [control_line(rnd, TRWORDS) for _ in range(rnd.randrange(0, 4))]
        lines.append("CEND")
        lines += rnd.sample(NAS_CASE, rnd.randrange(0, 4))
        lines.append("BEGIN BULK")
    for _ in range(rnd.randrange(1, 40)):
        name = rnd.choice(NAS_CARDS)
        nf = rnd.randrange(0, 12)
        fs = [nas_field(rnd) for _ in range(nf)]
        style = rnd.randrange(5)
        if style == 0:
            ln = ",".join([name] + fs)
        elif style == 1:
            ln = (name + "*").ljust(8) + "".join(f[:16].ljust(16) for f in fs[:4])
        elif style == 2:
            ln = "\t".join([name] + fs)
        else:
            ln = card([name] + fs)
        if rnd.random() < .1:
            ln = mutate_line(ln, rnd)
        lines.append(ln)
        if rnd.random() < .2:
            lines.append(rnd.choice(["+C1", "*C1", "+", "*", ",", "+C1     1       2"]) + "".join(
                nas_field(rnd).ljust(8) for _ in range(rnd.randrange(0, 9))))
    if rnd.random() < .8:
        lines.append("ENDDATA")
    text = "\n".join(lines) + "\n"
    if rnd.random() < .05:
        text = text.replace("\n", "\r\n")
    if rnd.random() < .05:
        text = text[:rnd.randrange(len(text) + 1)]
    return text


SAN = re.compile(r"(AddressSanitizer|UndefinedBehaviorSanitizer|runtime error:|LeakSanitizer|SEGV|Assertion|terminate called)")


def run_one(binary, deck, zektra, timeout):
    d = tempfile.mkdtemp(prefix="zekfz")
    try:
        name = "FUZZ.DAT" if not zektra else "fuzz.nas"
        with open(os.path.join(d, name), "wb") as f:
            f.write(deck.encode("latin-1", errors="replace"))
        env = dict(os.environ)
        env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=0:halt_on_error=1"
        env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
        if zektra:
            args = [binary]
            inp = b"1\n" + name.encode() + b"\nY\n"
        else:
            args = [binary, name]
            inp = b""
        try:
            p = subprocess.run(args, cwd=d, input=inp, capture_output=True, timeout=timeout, env=env)
            rc, out, err = p.returncode, p.stdout.decode("latin-1"), p.stderr.decode("latin-1")
        except subprocess.TimeoutExpired as e:
            return "hang", "", ""
        lst = ""
        for fn in os.listdir(d):
            if fn.endswith(".REZ") or fn == "ZEKTRA.ERR":
                lst += open(os.path.join(d, fn), "rb").read().decode("latin-1")
        both = out + lst
        if SAN.search(err) or SAN.search(out):
            return "sanitizer", out, err
        if rc < 0 or rc >= 128:
            return "signal%d" % rc, out, err
        # FIXOTO ERROR GO goes on past a fatal pivot by request.
        kept = "\n".join(l for l in both.splitlines() if "-  Bad condition" not in l)
        if rc == 0 and " ERROR :" in kept and not zektra:
            return "error-but-status-0", out, err
        if rc != 0 and "ERROR" not in both and "EX_" not in both and "ABORTED" not in both and "EXIT from" not in both:
            # A failed open of the deck stops silently by design; the rest should say why.
            return "silent-failure", out, err
        if "EX_" in both:
            return "program-error", out, err
        return "ok", out, err
    finally:
        shutil.rmtree(d, ignore_errors=True)


def signature(kind, err, out):
    m = re.search(r"#\d+ 0x[0-9a-f]+ in (zek::\S+|\S+) (\S+)", err)
    if m:
        return kind + ":" + m.group(1) + ":" + os.path.basename(m.group(2))
    m = re.search(r"(\S+:\d+:\d+): runtime error", err)
    if m:
        return kind + ":" + os.path.basename(m.group(1))
    m = re.search(r"(EX_\S+)", out)
    if m:
        return kind + ":" + m.group(1)
    return kind


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.join(ROOT, "build-asan"))
    ap.add_argument("--seconds", type=float, default=120)
    ap.add_argument("--timeout", type=float, default=20)
    ap.add_argument("--out", default=os.path.join(ROOT, "build-asan", "fuzz-out"))
    ap.add_argument("--only", default="")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=12)
    ap.add_argument("--no-targeted", action="store_true")
    ap.add_argument("--solve", action="store_true", help="solution-road decks from the seed decks (ZEK only)")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    rnd = random.Random(a.seed)
    zek = os.path.join(a.bin, "ZEK")
    zektra = os.path.join(a.bin, "ZEKTRA")
    seen = {}

    def record(kind, deck, out, err, tra):
        if kind == "ok":
            return
        sig = signature(kind, err, out) + (":tra" if tra else "")
        seen[sig] = seen.get(sig, 0) + 1
        if seen[sig] > 3:
            return
        base = os.path.join(a.out, re.sub(r"[^A-Za-z0-9_.-]", "_", sig)[:100] + "_%d" % seen[sig])
        open(base + (".nas" if tra else ".dat"), "wb").write(deck.encode("latin-1", errors="replace"))
        open(base + ".log", "w").write(out[-4000:] + "\n----\n" + err[-8000:])
        print("FOUND", sig, base, flush=True)

    pool = concurrent.futures.ThreadPoolExecutor(a.jobs)
    if not a.no_targeted and a.only != "zektra":
        decks = [d for _, d in targeted_zek_decks()]
        for deck, (kind, out, err) in zip(decks, pool.map(lambda d: run_one(zek, d, False, a.timeout), decks)):
            record(kind, deck, out, err, False)
    corpus = corpus_cards()
    seeds = seed_decks()
    end = time.time() + a.seconds
    n = 0
    while time.time() < end:
        batch = []
        for _ in range(a.jobs * 4):
            tra = a.only == "zektra" or (a.only != "zek" and n % 3 == 2)
            if a.solve:
                tra = False
                batch.append((solve_zek_deck(rnd, seeds), tra))
            else:
                batch.append((random_nas_deck(rnd) if tra else random_zek_deck(rnd, corpus), tra))
            n += 1
        res = pool.map(lambda b: run_one(zektra if b[1] else zek, b[0], b[1], a.timeout), batch)
        for (deck, tra), (kind, out, err) in zip(batch, res):
            record(kind, deck, out, err, tra)
    print("runs", n)
    for s, c in sorted(seen.items()):
        print("%6d %s" % (c, s))


if __name__ == "__main__":
    main()
