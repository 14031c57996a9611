/*
 * Reads a workbook by handing its path to a python3 child that runs the embedded script, then
 * turning the JSON it prints into an XlsxBook. The script resolves shared strings, style indexes
 * and relationship targets, so the C++ side receives plain values by cell reference. The order
 * inside the JSON arrays is a contract between the two halves: a change to a cell's or a column's
 * list in the script needs the same change in readXlsx.
 */
#include "XlsxReader.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <cstdlib>

namespace support {

namespace {

// Prints {"sheets": [{"name", "dimension", "cols": [[min, max, width]],
// "cells": {ref: [text, bold, size, wrap, halign]}}]}; with "outline" only
// the names and the dimensions, read from the start of each sheet.
const char kDumpScript[] = R"PY(
import json, re, sys, zipfile
import xml.etree.ElementTree as ET
M = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
ns = {'m': M}
def unescape(s):
    return re.sub(r'_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), s)
def text_of(el):
    return unescape(''.join(t.text or '' for t in el.iter('{%s}t' % M)))
z = zipfile.ZipFile(sys.argv[1])
bad = z.testzip()
if bad:
    raise SystemExit('damaged member ' + bad)
names = z.namelist()
shared = []
if 'xl/sharedStrings.xml' in names:
    shared = [text_of(si) for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns)]
styles = ET.fromstring(z.read('xl/styles.xml'))
fonts = []
for f in styles.find('m:fonts', ns):
    sz = f.find('m:sz', ns)
    fonts.append((f.find('m:b', ns) is not None, float(sz.get('val')) if sz is not None else 0.0))
xfs = []
for xf in styles.find('m:cellXfs', ns):
    a = xf.find('m:alignment', ns)
    bold, size = fonts[int(xf.get('fontId', '0'))]
    wrap = a is not None and a.get('wrapText') == '1'
    halign = a.get('horizontal', '') if a is not None else ''
    xfs.append((bold, size, wrap, halign))
rels = ET.fromstring(z.read('xl/_rels/workbook.xml.rels'))
target = {r.get('Id'): r.get('Target') for r in rels}
outline = len(sys.argv) > 2 and sys.argv[2] == 'outline'
sheets = []
for s in ET.fromstring(z.read('xl/workbook.xml')).find('m:sheets', ns):
    member = 'xl/' + target[s.get('{%s}id' % R)]
    if outline:
        head = z.open(member).read(4096).decode('utf-8', 'replace')
        m = re.search(r'<dimension ref="([A-Z0-9:]+)"', head)
        sheets.append({'name': s.get('name'), 'cols': [], 'cells': {}, 'dimension': m.group(1) if m else ''})
        continue
    root = ET.fromstring(z.read(member))
    cols = []
    cs = root.find('m:cols', ns)
    if cs is not None:
        cols = [[int(c.get('min')), int(c.get('max')), float(c.get('width'))] for c in cs]
    cells = {}
    for c in root.iter('{%s}c' % M):
        t = c.get('t')
        v = c.find('m:v', ns)
        if t == 's':
            text = shared[int(v.text)]
        elif t == 'inlineStr':
            text = text_of(c.find('m:is', ns))
        else:
            text = v.text if v is not None and v.text else ''
        bold, size, wrap, halign = xfs[int(c.get('s', '0'))]
        cells[c.get('r')] = [text, bold, size, wrap, halign]
    dim = root.find('m:dimension', ns)
    sheets.append({'name': s.get('name'), 'cols': cols, 'cells': cells,
                   'dimension': dim.get('ref') if dim is not None else ''})
json.dump({'sheets': sheets}, sys.stdout)
)PY";

// 1-based (row, column) of "AB12".
void splitRef(const std::string &ref, int *row, int *column)
{
    // For "AB12" the letters give 1, then 1 * 26 + 2 = 28, and the rest gives row 12. The letters
    // must be capitals; a reference without digits gives row 0.
    size_t i = 0;
    int c = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z')
        c = c * 26 + (ref[i++] - 'A' + 1);
    *column = c;
    *row = std::atoi(ref.c_str() + i);
}

} // namespace

// An empty result means either no such cell or a cell without text; cell() with has tells them
// apart.
std::string XlsxSheet::text(const std::string &ref) const
{
    auto it = cells.find(ref);
    return it == cells.end() ? std::string() : it->second.text;
}

XlsxCell XlsxSheet::cell(const std::string &ref, bool *has) const
{
    auto it = cells.find(ref);
    if (has)
        *has = it != cells.end();
    return it == cells.end() ? XlsxCell() : it->second;
}

double XlsxSheet::width(int column) const
{
    auto it = widths.find(column);
    return it == widths.end() ? 0.0 : it->second;
}

XlsxBook readXlsx(const std::string &path, bool cells)
{
    XlsxBook book;
    QProcess python;
    QStringList arguments;
    // With -c the script sees the path as sys.argv[1] and outline as sys.argv[2]. No shell is
    // involved, so spaces in the path need no quoting.
    arguments << QStringLiteral("-c") << QString::fromUtf8(kDumpScript) << QString::fromStdString(path);
    if (!cells)
        arguments << QStringLiteral("outline");
    python.start(QStringLiteral("python3"), arguments);
    if (!python.waitForStarted(60000)) {
        book.error = "python3 did not start";
        return book;
    }
    python.closeWriteChannel();
    // Blocks for up to four minutes. QProcess buffers the output meanwhile, so a large dump does
    // not stall the child on a full pipe.
    if (!python.waitForFinished(240000)) {
        python.kill();
        // Gives the killed child time to end before the QProcess object is destroyed.
        python.waitForFinished(10000);
        book.error = "python3 did not finish";
        return book;
    }
    QByteArray out = python.readAllStandardOutput();
    // The script ends with a non-zero code on a damaged member or an uncaught exception, such as a
    // part that is not in the archive; its standard error then holds the reason.
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        book.error = "not a readable workbook: " + python.readAllStandardError().toStdString();
        return book;
    }
    QJsonParseError parseError;
    QJsonDocument doc = QJsonDocument::fromJson(out, &parseError);
    if (doc.isNull()) {
        book.error = "unreadable dump: " + parseError.errorString().toStdString();
        return book;
    }
    for (const QJsonValue &s : doc.object().value(QStringLiteral("sheets")).toArray()) {
        QJsonObject o = s.toObject();
        XlsxSheet sheet;
        sheet.name = o.value(QStringLiteral("name")).toString().toStdString();
        sheet.dimension = o.value(QStringLiteral("dimension")).toString().toStdString();
        for (const QJsonValue &c : o.value(QStringLiteral("cols")).toArray()) {
            QJsonArray a = c.toArray();
            // One entry can cover a range: [2, 4, 12.5] sets columns 2, 3 and 4 to 12.5, so
            // width() can look up a single column.
            for (int col = a.at(0).toInt(); col <= a.at(1).toInt(); col++)
                sheet.widths[col] = a.at(2).toDouble();
        }
        QJsonObject cells = o.value(QStringLiteral("cells")).toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            QJsonArray a = it.value().toArray();
            XlsxCell cell;
            cell.text = a.at(0).toString().toStdString();
            cell.bold = a.at(1).toBool();
            cell.size = a.at(2).toDouble();
            cell.wrap = a.at(3).toBool();
            cell.halign = a.at(4).toString().toStdString();
            std::string ref = it.key().toStdString();
            int row = 0, column = 0;
            splitRef(ref, &row, &column);
            // Row and column maxima are tracked separately: cells A5 and C2 give maxRow 5 and
            // maxColumn 3, though there is no C5. An outline dump has no cells, so both stay 0.
            if (row > sheet.maxRow)
                sheet.maxRow = row;
            if (column > sheet.maxColumn)
                sheet.maxColumn = column;
            sheet.cells.emplace(ref, cell);
        }
        book.sheets.push_back(std::move(sheet));
    }
    // Set last, so each early return above leaves ok false with a reason in error.
    book.ok = true;
    return book;
}

// Inverse of the letter part of splitRef. These digits run from 1 to 26 with no zero, hence n - 1
// in both places: 28 gives 27 % 26 = 1, B, then 27 / 26 = 1, A, so "AB"; 26 gives Z and stops. A
// column of 0 or less gives an empty string.
std::string columnLetters(int column)
{
    std::string letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), (char)('A' + (n - 1) % 26));
    return letters;
}

std::string cellRef(int row, int column)
{
    return columnLetters(column) + std::to_string(row);
}

} // namespace support
