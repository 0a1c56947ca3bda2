#!/usr/bin/env python3
"""Writes a plane grid of BEAM elements for the data-check (SOLUTION 0) timing.

NX x NY grid points 100 mm apart in the x-y plane, a beam between every pair
of neighbours (NX = 50, NY = 10100 gives 1,000,000 elements, a profile that
fits), three corner grids clamped, a load at the far corner.  Grids and elements are
written in numbering order, as a preprocessor writes them; "shuffle" as a
fifth argument writes them in a random order instead.

    beam_grid.py NX NY DECK [SOLUTION [shuffle]]
"""
import random
import sys


def f8(v):
    return str(v).ljust(8)


def main():
    nx, ny = int(sys.argv[1]), int(sys.argv[2])
    deck = sys.argv[3]
    sol = sys.argv[4] if len(sys.argv) > 4 else "0"
    rnd = random.Random(1)
    lines = []
    gid = lambda i, j: 1 + i + nx * j
    for j in range(ny):
        for i in range(nx):
            lines.append("GRID    " + f8(gid(i, j)) + "        " + f8(f"{100 * i}.") + f8(f"{100 * j}.") + "0.\n")
    e = 0
    for j in range(ny):
        for i in range(nx):
            for di, dj in ((1, 0), (0, 1)):
                if i + di < nx and j + dj < ny:
                    e += 1
                    lines.append("CBEAM   " + f8(e) + "1       " + f8(gid(i, j)) + f8(gid(i + di, j + dj))
                                 + "0.      0.      1.\n")
    if len(sys.argv) > 5 and sys.argv[5] == "shuffle":
        rnd.shuffle(lines)
    with open(deck, "w") as out:
        out.write(f"TITLE BEAM GRID {nx} X {ny}\nVERSION 7.24\nSOLUTION {sol}\nSUBCASE 1\nSPC 1\nFORMAT 1\nBEGIN BULK\n")
        out.writelines(lines)
        out.write("MAT1    1       210000.         0.3     7.85E-9\n")
        out.write("PBEAM   1       1       160000. 133333.3133333.33.6053E92.1333E92.1333E9\n")
        for g in (gid(0, 0), gid(nx - 1, 0), gid(0, ny - 1)):
            out.write("SPC1    1       123456  " + f8(g) + "\n")
        out.write("FORCE   1       " + f8(gid(nx - 1, ny - 1)) + "0       1.      0.      0.      1000.\n")
        out.write("ENDDATA\n")
    print(f"{nx * ny} grids, {e} elements -> {deck}")


if __name__ == "__main__":
    main()
