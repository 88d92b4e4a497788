#!/usr/bin/env python3
"""Reads an .xlsx file with openpyxl (independent of the writer) and prints what the statement
tests check, one fact per line, each line starting with the sheet's name: every non-empty cell
as "cell<TAB>row<TAB>column<TAB>type<TAB>value<TAB>number format" (numbers with repr, which
round-trips a double), then the frozen pane, the page orientation, paper size, fit-to-page
settings, print titles, and whether the header row is bold. The book's title comes last."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    name = sheet.title
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            kind = 'n' if isinstance(cell.value, (int, float)) else 's'
            value = repr(float(cell.value)) if kind == 'n' else str(cell.value).replace('\n', ' ').replace('\t', ' ')
            print(f'{name}\tcell\t{cell.row}\t{cell.column}\t{kind}\t{value}\t{cell.number_format}')
    print(f'{name}\tfrozen\t{sheet.freeze_panes}')
    print(f'{name}\torientation\t{sheet.page_setup.orientation}')
    print(f'{name}\tpaper\t{sheet.page_setup.paperSize}')
    fit = sheet.sheet_properties.pageSetUpPr
    fit_to_page = bool(fit and fit.fitToPage)
    print(f'{name}\tfit\t{fit_to_page}\t{sheet.page_setup.fitToWidth}\t{sheet.page_setup.fitToHeight}')
    print(f'{name}\tprint rows\t{sheet.print_title_rows}')
    print(f'{name}\tprint columns\t{sheet.print_title_cols}')
    print(f'{name}\theader bold\t{all(c.font.bold for c in sheet[3] if c.value is not None)}')
print(f'title\t{book.properties.title}')
