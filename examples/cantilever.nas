$ Cantilever beam for ZEKTRA: NASTRAN deck, ten CBAR elements.
$ L = 1000, E = 2.1E5, I = 1.0E6, tip load P = 100 in -Y.
$ Textbook tip deflection P*L**3/(3*E*I) = 0.15873.
$ Translate with: ZEKTRA, type 1, input file cantilever.nas
SOL 101
CEND
TITLE = CANTILEVER UNDER A TIP LOAD
SUBCASE 1
   SPC = 1
   LOAD = 1
   DISPLACEMENT = ALL
BEGIN BULK
$ Grid points along X, the root at grid 1
GRID    1               0.      0.      0.
GRID    2               100.    0.      0.
GRID    3               200.    0.      0.
GRID    4               300.    0.      0.
GRID    5               400.    0.      0.
GRID    6               500.    0.      0.
GRID    7               600.    0.      0.
GRID    8               700.    0.      0.
GRID    9               800.    0.      0.
GRID    10              900.    0.      0.
GRID    11              1000.   0.      0.
$ Bars, orientation vector along Z
CBAR    1       1       1       2       0.      0.      1.
CBAR    2       1       2       3       0.      0.      1.
CBAR    3       1       3       4       0.      0.      1.
CBAR    4       1       4       5       0.      0.      1.
CBAR    5       1       5       6       0.      0.      1.
CBAR    6       1       6       7       0.      0.      1.
CBAR    7       1       7       8       0.      0.      1.
CBAR    8       1       8       9       0.      0.      1.
CBAR    9       1       9       10      0.      0.      1.
CBAR    10      1       10      11      0.      0.      1.
PBAR    1       1       1200.   1.0E6   1.0E6   2.0E6
MAT1    1       2.1E5           0.3
$ Clamped root, tip load
SPC1    1       123456  1
FORCE   1       11      0       100.    0.      -1.     0.
ENDDATA
