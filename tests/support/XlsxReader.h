// Reads an .xlsx file back for a test: sheet names in their order, each
// cell's text with the attributes its style gives (bold, font size, wrap,
// horizontal alignment) and the column widths. python3's zipfile and
// ElementTree do the unpacking and parsing; a file that is not a readable
// workbook gives ok == false with the reason in error.
//
//   support::XlsxBook book = support::readXlsx(path);
//   ASSERT_TRUE(book.ok) << book.error;
//   EXPECT_EQ(book.sheets[1].name, "A-Scan Data");
//   EXPECT_EQ(book.sheets[0].text("A1"), "UFMD Survey Details");
#ifndef ORVFMD_XLSXREADER_H
#define ORVFMD_XLSXREADER_H

#include <map>
#include <string>
#include <vector>

namespace support {

struct XlsxCell {
    std::string text;      // escapes such as _x000D_ undone
    bool bold = false;
    double size = 0;       // points
    bool wrap = false;
    std::string halign;    // "left", ... ; "" for general
};

struct XlsxSheet {
    std::string name;
    std::string dimension;                 // the sheet's own record of its used range ("A1:K21")
    std::map<std::string, XlsxCell> cells; // by reference ("B12")
    std::map<int, double> widths;          // 1-based column -> width in characters
    int maxRow = 0, maxColumn = 0;         // of the cells present

    // The cell's text, "" when there is no such cell.
    std::string text(const std::string &ref) const;
    // The cell, or a default one (has == false) when there is none.
    XlsxCell cell(const std::string &ref, bool *has = nullptr) const;
    // Width of the 1-based column, 0 when none is set.
    double width(int column) const;
};

struct XlsxBook {
    bool ok = false;
    std::string error;
    std::vector<XlsxSheet> sheets;
};

// cells false: only the sheet names and dimensions (for very large files);
// every member is still checked for damage.
XlsxBook readXlsx(const std::string &path, bool cells = true);

// "A".."XFD" of a 1-based column and "B12" of (row, column), for the tests'
// own expectations.
std::string columnLetters(int column);
std::string cellRef(int row, int column);

} // namespace support

#endif
