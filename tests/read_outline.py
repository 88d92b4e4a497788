#!/usr/bin/env python3
"""Reads the first sheet of an .xlsx file with openpyxl (independent of the writer) and prints
what the section tests check, one row a line: "row<TAB>number<TAB>outline level<TAB>cells",
each cell as "column=value" (a formula as written, a number with repr) joined by "|", and for
each formula "column~cached value" as the file stores it; then the autofilter's range and whether
summary rows stand below their details."""
import sys

import openpyxl

formulas = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
cached = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]
for row in formulas.iter_rows(min_row=3):
    number = row[0].row
    cells = []
    for cell in row:
        if cell.value is None:
            continue
        value = repr(float(cell.value)) if isinstance(cell.value, (int, float)) else str(cell.value)
        cells.append(f'{cell.column}={value}')
        if isinstance(cell.value, str) and cell.value.startswith('='):
            stored = cached.cell(row=number, column=cell.column).value
            cells.append(f'{cell.column}~{repr(float(stored))}')
    level = formulas.row_dimensions[number].outlineLevel or 0
    print(f'row\t{number}\t{level}\t' + '|'.join(cells))
print(f'filter\t{formulas.auto_filter.ref}')
print(f'summary below\t{formulas.sheet_properties.outlinePr.summaryBelow}')
