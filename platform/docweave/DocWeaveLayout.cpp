// Page layout of the two reports on a QPdfWriter: A4 portrait, every page
// headed by the logo, the document title and the header line, and footed
// with "Page n of m".
//
// The layout runs twice over the same code: a first pass only measures and
// counts the pages, the second draws, so the footer knows m. Nothing splits
// across a page: a table row, a details row, a graph (and a group heading
// stays with its first graph); the results table's heading repeats on every
// page it continues on, and so does a group's heading, marked continued.
// Texts are laid out with QTextLayout as plain text and wrap at word
// boundaries, inside a word only when a word is wider than its column.
#include "platform/docweave/DocWeave.h"
#include "platform/docweave/DocWeaveInternal.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace docweave {
namespace {

// All coordinates in this layout are device units at this resolution. writePdf gives the writer
// the same value, so the two cannot drift apart.
const double kDotsPerInch = 600.0;

// Millimetres to device units: mm(25.4) is 600, and the 180 mm body width comes to about 4252.
// Sizes stay in millimetres until they pass through here, so a bare number added to a coordinate
// means device units.
double mm(double v)
{
    return v * kDotsPerInch / 25.4;
}

// Page frame, mm.
const double kPageWidth = 210.0, kPageHeight = 297.0;
const double kMarginLeft = 15.0, kMarginRight = 15.0;
const double kHeaderTop = 10.0, kLogoHeight = 14.0, kLogoMaxWidth = 60.0;
// The body runs from 31 to 278 mm, which leaves 247 mm for content. The 4 mm above it up to the
// header rule and the 4 mm below it down to the footer rule keep the content off both lines.
const double kHeaderRule = 27.0, kBodyTop = 31.0;
const double kFooterRule = 282.0, kBodyBottom = 278.0;
const double kBodyWidth = kPageWidth - kMarginLeft - kMarginRight;

// Colours.
const QColor kNavy(0x12, 0x3a, 0x63);
const QColor kTeal(0x1f, 0x8a, 0x9e);
const QColor kInk(0x20, 0x20, 0x20);
const QColor kGrey(0x60, 0x66, 0x6e);
const QColor kRule(0xb8, 0xc0, 0xca);
const QColor kShade(0xf2, 0xf4, 0xf7);
const QColor kHeadShade(0xe3, 0xea, 0xf2);
const QColor kRed(0xc0, 0x10, 0x20);
const QColor kRedShade(0xfc, 0xe4, 0xe4);
const QColor kGreen(0x1b, 0x7a, 0x2e);
const QColor kTrace(0x14, 0x4f, 0x9a);

// Hinting is off so glyph widths are not rounded to a pixel grid, and line breaks follow the true
// outlines.
QFont makeFont(double points, bool bold, bool condensed = false)
{
    QFont font(condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: a reader searching or copying the text finds "ff" as two letters.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Text laid out in a given width, with the metrics of the PDF device.
struct Text {
    // QTextLayout cannot be copied; holding it by pointer makes Text movable, so arrays and
    // vectors of Text can be built first and filled by layoutText later.
    std::unique_ptr<QTextLayout> layout;
    double height = 0.0;
    double width = 0.0; // of the widest line
};

// Breaks text into lines of at most width and stacks them from y = 0, so the result can be drawn
// at any position afterwards. The device is passed so that point sizes resolve to its 600 dpi;
// metrics taken for a screen would give heights in other units than the rest of the page.
void layoutText(Text *t, const QString &text, const QFont &font, double width, QPaintDevice *device,
                Qt::Alignment align = Qt::AlignLeft)
{
    t->layout.reset(new QTextLayout(text, font, device));
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    t->layout->setTextOption(option);
    // The layout is measured first and drawn later by drawText, so the shaped glyphs are kept
    // instead of being worked out again.
    t->layout->setCacheEnabled(true);
    double y = 0.0, widest = 0.0;
    t->layout->beginLayout();
    for (;;) {
        QTextLine line = t->layout->createLine();
        // createLine returns an invalid line once the text is used up, which is the normal end of
        // the loop.
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0.0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    t->layout->endLayout();
    // An empty text still takes one line, so empty cells keep the row's rhythm.
    if (y <= 0.0)
        y = QFontMetricsF(font, device).height();
    t->height = y;
    t->width = widest;
}

// A tick step of 1, 2, 2.5 or 5 times a power of ten giving about ten divisions.
double tickStep(double range)
{
    // The step is the smallest candidate not below a tenth of the range, which gives five to ten
    // divisions. For 300, raw is 30 and magnitude 10; 25 is too small, so the step is 50 with six
    // divisions. For 100 the step is 10. The range must be above 0 for the logarithm; graph() sees
    // to that.
    double raw = range / 10.0;
    double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // The 10.0 covers a raw value that log10 rounds to just under a whole power, so the magnitude
    // comes out one power too low. The factor 0.999 in the test lets a step that misses raw by
    // rounding still count.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * magnitude >= raw * 0.999)
            return m * magnitude;
    return 10.0 * magnitude;
}

// At most two decimals, without trailing zeros.
QString number(double value)
{
    // A tick computed as i * step may miss a whole number by a rounding error; within 1e-9 it is
    // printed as whole, and 100 keeps its zeros because it never reaches the trimming below.
    if (std::fabs(value - std::round(value)) < 1e-9)
        return QString::number((long long)std::llround(value));
    // For example, 12.5 becomes "12.50" here and leaves as "12.5".
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QChar('0')))
        text.chop(1);
    return text;
}

// Walks the document from top to bottom with mY as the only cursor: each block measures itself,
// asks need() for room, draws at mY and moves mY on. Both passes must take the same path, so
// measuring and moving mY never depend on mDraw; only painting does. A block that moved mY in one
// pass alone would make the page total wrong.
class Layout {
public:
    Layout(QPdfWriter *writer, QPainter *painter, const Document &document)
        : mWriter(writer), mPainter(painter), mDoc(document)
    {
        mBody = makeFont(9, false);
        mBodyBold = makeFont(9, true);
        mSection = makeFont(11.5, true);
        mHeading = makeFont(16, true);
        mHeaderTitle = makeFont(11, true);
        mCount = makeFont(13, true);
        mCell = makeFont(9, false, true);
        mCellBold = makeFont(9, true, true);
    }

    // One pass; returns the number of pages.
    int run(bool draw, int totalPages)
    {
        // Everything a pass changes and a later one relies on is reset here or in beginPage, so
        // the drawing pass starts from the same state as the measuring pass.
        mDraw = draw;
        mTotal = totalPages;
        mPageNo = 1;
        mInTable = false;
        beginPage();
        if (mDoc.type == SURVEY_REPORT)
            surveyReport();
        else
            certificate();
        endPage();
        return mPageNo;
    }

private:
    QPdfWriter *mWriter;
    QPainter *mPainter;
    // A reference, not a copy: the document must outlive the layout and stay unchanged between the
    // two passes, or their page counts could differ.
    const Document &mDoc;
    QFont mBody, mBodyBold, mSection, mHeading, mHeaderTitle, mCount, mCell, mCellBold;
    bool mDraw = false;
    int mTotal = 0;
    int mPageNo = 1;
    double mY = 0.0;      // device units
    bool mInTable = false; // a page break repeats the table heading

    double left() const { return mm(kMarginLeft); }
    double bodyWidth() const { return mm(kBodyWidth); }
    double bottom() const { return mm(kBodyBottom); }
    // A block that ends exactly on the bottom line still fits.
    bool fits(double height) const { return mY + height <= bottom(); }

    QPaintDevice *device() { return mWriter; }

    // A width of 0 or less gives the 0.2 mm default, so text colours can be set without naming a
    // line width.
    void pen(const QColor &colour, double widthMm = 0.0)
    {
        QPen p(colour);
        p.setWidthF(widthMm > 0.0 ? mm(widthMm) : mm(0.2));
        mPainter->setPen(p);
    }

    // Draws a text that layoutText has already broken into lines; x and y are its top left corner.
    // Callers may call it in both passes, since it does nothing while measuring.
    void drawText(Text &t, double x, double y, const QColor &colour)
    {
        if (!mDraw)
            return;
        pen(colour);
        t.layout->draw(mPainter, QPointF(x, y));
    }

    // One line of text, elided to width, with its top at y.
    void drawLine(const QString &text, const QFont &font, double x, double y, double width, Qt::Alignment align,
                  const QColor &colour)
    {
        if (!mDraw)
            return;
        QFontMetricsF metrics(font, device());
        // Header and footer texts have a fixed height, so a long one is cut with an ellipsis
        // instead of wrapping into the rule or the body.
        QString shown = metrics.elidedText(text, Qt::ElideRight, width);
        mPainter->setFont(font);
        pen(colour);
        mPainter->drawText(QRectF(x, y, width, metrics.height()), (int)(align | Qt::AlignTop), shown);
    }

    void rule(double y, const QColor &colour, double widthMm)
    {
        if (!mDraw)
            return;
        pen(colour, widthMm);
        mPainter->drawLine(QPointF(left(), y), QPointF(left() + bodyWidth(), y));
    }

    // ------------------------------------------------------------ page frame

    QString headerTitle() const
    {
        if (mDoc.type == SYSTEM_TEST_CERTIFICATE)
            return mDoc.fields[0];
        return mDoc.title.isEmpty() ? QStringLiteral("Survey Report") : mDoc.title;
    }

    QString headerLine() const
    {
        if (mDoc.type == SYSTEM_TEST_CERTIFICATE)
            return QStringLiteral("Serial Number %1   |   %2").arg(mDoc.fields[2], mDoc.fields[4]);
        return mDoc.headerLine;
    }

    QString footerText() const
    {
        if (mDoc.type == SYSTEM_TEST_CERTIFICATE)
            return mDoc.fields[0] + QStringLiteral(" - Serial Number ") + mDoc.fields[2];
        // The footer falls back in steps: the report number, then the title, then the fixed
        // "Survey Report" that headerTitle() supplies when the title is empty.
        if (!mDoc.reportNumber.isEmpty())
            return QStringLiteral("Report No. ") + mDoc.reportNumber;
        return headerTitle();
    }

    // Sets the cursor to the top of the body in both passes; the header is painted only when
    // drawing. It has a fixed height and so cannot affect the page count.
    void beginPage()
    {
        mY = mm(kBodyTop);
        if (!mDraw)
            return;
        double logoRight = left();
        if (!mDoc.logo.isNull()) {
            double h = mm(kLogoHeight);
            // The logo is scaled to 14 mm high and then, if too wide, down to 60 mm wide with its
            // proportions kept. An image of 1000 x 200 pixels would be 70 mm wide, so it becomes
            // 60 x 12 mm and is centred in the 14 mm band, 1 mm below its top.
            double w = h * mDoc.logo.width() / std::max(1, mDoc.logo.height());
            if (w > mm(kLogoMaxWidth)) {
                h = h * mm(kLogoMaxWidth) / w;
                w = mm(kLogoMaxWidth);
            }
            double y = mm(kHeaderTop) + (mm(kLogoHeight) - h) / 2.0;
            mPainter->drawImage(QRectF(left(), y, w, h), mDoc.logo);
            logoRight = left() + w;
        }
        // The header texts get what the logo leaves, less a 6 mm gap; they are right aligned, so a
        // narrow logo or none does not move them.
        double textLeft = logoRight + mm(6);
        double textWidth = left() + bodyWidth() - textLeft;
        drawLine(headerTitle(), mHeaderTitle, textLeft, mm(kHeaderTop + 0.5), textWidth, Qt::AlignRight, kNavy);
        drawLine(headerLine(), mBody, textLeft, mm(kHeaderTop + 7.0), textWidth, Qt::AlignRight, kGrey);
        rule(mm(kHeaderRule), kNavy, 0.5);
    }

    void endPage()
    {
        if (!mDraw)
            return;
        rule(mm(kFooterRule), kRule, 0.3);
        double y = mm(kFooterRule + 1.5);
        QString page = QStringLiteral("Page %1 of %2").arg(mPageNo).arg(mTotal);
        // The two footer texts share one line, 126 mm for the left one and 54 mm for the page
        // number, so a long report number is elided before it reaches the page number.
        drawLine(footerText(), mBody, left(), y, bodyWidth() * 0.7, Qt::AlignLeft, kGrey);
        drawLine(page, mBody, left() + bodyWidth() * 0.7, y, bodyWidth() * 0.3, Qt::AlignRight, kInk);
    }

    void newPage()
    {
        // The order matters: the footer must be painted with the old page number before the writer
        // moves to the next sheet. The measuring pass only counts, since a page added to the
        // writer there would end up in the file.
        endPage();
        if (mDraw)
            mWriter->newPage();
        mPageNo++;
        beginPage();
        // The repeated heading uses up room, so after a break inside the table the cursor stands
        // below it and not at the top of the body. resultRow allows for this in its height limit.
        if (mInTable)
            tableHeading();
    }

    // Room for height on this page, else a new page (never for an empty page).
    void need(double height)
    {
        // The page counts as empty while the cursor is within one device unit of the body's top.
        // Without that test, a block taller than a page would leave a blank page before it. The
        // check is made once, so the block is then placed wherever the cursor is.
        if (!fits(height) && mY > mm(kBodyTop) + 1.0)
            newPage();
    }

    // ------------------------------------------------------------ blocks

    void heading(const QString &text)
    {
        Text t;
        layoutText(&t, text, mHeading, bodyWidth(), device());
        need(t.height + mm(4));
        drawText(t, left(), mY, kNavy);
        mY += t.height + mm(3);
    }

    // keepWith is the height, in device units, of what must follow the title on the same page; the
    // title moves to the next page together with it when both do not fit.
    void section(const QString &text, double keepWith)
    {
        Text t;
        layoutText(&t, text, mSection, bodyWidth(), device());
        need(t.height + mm(3) + keepWith);
        mY += mm(1);
        drawText(t, left(), mY, kNavy);
        mY += t.height + mm(0.8);
        rule(mY, kTeal, 0.4);
        mY += mm(2.2);
    }

    // Label / value pairs: one pair per column, columns side by side.
    struct Pair {
        QString label, value;
    };

    // Lays out the pairs and returns the height of the tallest text plus 2.2 mm of padding. labels
    // and values must each hold at least as many entries as pairs; pairRow then draws the same
    // layouts, so nothing is broken into lines twice.
    double pairRowHeight(const std::vector<Pair> &pairs, double columnWidth, double labelWidth, Text *labels,
                         Text *values)
    {
        double height = 0.0;
        for (size_t i = 0; i < pairs.size(); i++) {
            layoutText(&labels[i], pairs[i].label, mBodyBold, labelWidth - mm(2), device());
            // With two pairs a column is 90 mm, so beside a 33 mm label the value wraps at 55 mm;
            // a single pair has the full 180 mm and wraps at 145 mm.
            layoutText(&values[i], pairs[i].value, mBody, columnWidth - labelWidth - mm(2), device());
            height = std::max(height, std::max(labels[i].height, values[i].height));
        }
        return height + mm(2.2);
    }

    void pairRow(const std::vector<Pair> &pairs, double labelWidth, bool shaded, const QColor &valueColour = kInk)
    {
        // The columns share the body width equally, so pairs must not be empty.
        double columnWidth = bodyWidth() / (double)pairs.size();
        std::vector<Text> labels(pairs.size()), values(pairs.size());
        double height = pairRowHeight(pairs, columnWidth, labelWidth, labels.data(), values.data());
        // Room is claimed before anything is painted and before mY is read, because need() may
        // move the cursor to a new page.
        need(height);
        if (mDraw && shaded)
            mPainter->fillRect(QRectF(left(), mY, bodyWidth(), height), kShade);
        for (size_t i = 0; i < pairs.size(); i++) {
            double x = left() + columnWidth * (double)i;
            drawText(labels[i], x + mm(1), mY + mm(1.1), kGrey);
            drawText(values[i], x + labelWidth + mm(1), mY + mm(1.1), valueColour);
        }
        mY += height;
        rule(mY, kRule, 0.2);
    }

    // ------------------------------------------------------------ survey report

    void surveyReport()
    {
        heading(QStringLiteral("Flooded Member Detection Survey Report"));
        surveyDetails();
        resultSummary();
        resultsTable();
        aScanGroups();
    }

    void surveyDetails()
    {
        const SurveyDetails &s = mDoc.details;
        section(QStringLiteral("Survey Details"), mm(12));
        const double label = mm(33);
        pairRow({{QStringLiteral("Title"), s.title}, {QStringLiteral("Client"), s.client}}, label, true);
        pairRow({{QStringLiteral("Location"), s.location}, {QStringLiteral("Asset Reference"), s.assetReference}},
                label, false);
        pairRow({{QStringLiteral("Survey Company"), s.surveyCompany}, {QStringLiteral("Surveyor"), s.surveyor}},
                label, true);
        pairRow({{QStringLiteral("Start Date"), s.startDate}, {QStringLiteral("End Date"), s.endDate}}, label,
                false);
        pairRow({{QStringLiteral("Report Number"), s.reportNumber},
                 {QStringLiteral("Number of Tests"), QString::number(s.tests)}},
                label, true);
        // The notes stand alone in their row to get the full width, as they tend to be the longest
        // text here.
        pairRow({{QStringLiteral("Notes"), s.notes}}, label, false);
        mY += mm(4);
    }

    void resultSummary()
    {
        if (!mDoc.haveSummary)
            return;
        const ResultSummary &s = mDoc.summary;
        section(QStringLiteral("Test Result Summary"), mm(30));
        const double label = mm(33);
        pairRow({{QStringLiteral("Instrument"), s.modelName}, {QStringLiteral("Serial Number"), s.serialNumber}},
                label, true);
        // The two free texts have no label, so the label column shrinks to 1 mm and each text gets
        // 87 mm of its 90 mm half. The row is left out only when both are empty.
        if (!s.text1.isEmpty() || !s.text2.isEmpty())
            pairRow({{QString(), s.text1}, {QString(), s.text2}}, mm(1), false);
        mY += mm(2);

        const QString names[] = {QStringLiteral("Tests"), QStringLiteral("Flooded"), QStringLiteral("Overridden"),
                                 QStringLiteral("Partially Flooded"), QStringLiteral("Dry"),
                                 QStringLiteral("Obstructed")};
        // The order must match names above, and the red marking below goes by position: 1 is
        // flooded and 3 partially flooded.
        const int32_t counts[] = {s.tests, s.flooded, s.overridden, s.partiallyFlooded, s.dry, s.obstructed};
        const int n = 6;
        double cell = bodyWidth() / n;
        Text nameText[n], countText[n];
        double nameHeight = 0.0, countHeight = 0.0;
        for (int i = 0; i < n; i++) {
            layoutText(&nameText[i], names[i], mBodyBold, cell - mm(2), device(), Qt::AlignHCenter);
            layoutText(&countText[i], QString::number(counts[i]), mCount, cell - mm(2), device(), Qt::AlignHCenter);
            nameHeight = std::max(nameHeight, nameText[i].height);
            countHeight = std::max(countHeight, countText[i].height);
        }
        double headH = nameHeight + mm(2.4), valueH = countHeight + mm(3);
        // Names and counts are one box, so room for both is claimed together and a page break
        // cannot part them.
        need(headH + valueH);
        if (mDraw) {
            mPainter->fillRect(QRectF(left(), mY, bodyWidth(), headH), kHeadShade);
            pen(kRule, 0.25);
            mPainter->drawRect(QRectF(left(), mY, bodyWidth(), headH + valueH));
            for (int i = 1; i < n; i++)
                mPainter->drawLine(QPointF(left() + cell * i, mY), QPointF(left() + cell * i, mY + headH + valueH));
            mPainter->drawLine(QPointF(left(), mY + headH), QPointF(left() + bodyWidth(), mY + headH));
        }
        for (int i = 0; i < n; i++) {
            double x = left() + cell * i + mm(1);
            drawText(nameText[i], x, mY + mm(1.2), kNavy);
            // Flooded and partially flooded counts turn red only above zero; a zero stays in the
            // normal ink.
            QColor c = (i == 1 || i == 3) && counts[i] > 0 ? kRed : kInk;
            drawText(countText[i], x, mY + headH + mm(1.5), c);
        }
        mY += headH + valueH + mm(5);
    }

    // Results table columns, mm: No, Date / Time, Location, ID, Member, Position,
    // Surface, Result, Notes, System Test.
    static const int kColumns = 10;
    double columnWidth(int c) const
    {
        // The widths add up to the 180 mm of the body. A column made wider must take its width
        // from another, or the last one runs past the shading and the rules.
        static const double widths[kColumns] = {8, 16, 20, 14, 15, 19, 20, 21, 28, 19};
        return mm(widths[c]);
    }
    double columnLeft(int c) const
    {
        double x = left();
        for (int i = 0; i < c; i++)
            x += columnWidth(i);
        return x;
    }

    // Set by each tableHeading() call and read by resultRow, so a heading must have been laid out
    // before the first row.
    double mHeadingHeight = 0.0;

    // Places the heading at the cursor without asking for room: newPage() calls it at the top of a
    // page, and resultsTable() right after section() has kept 16 mm free.
    void tableHeading()
    {
        static const char *const names[kColumns] = {"No.",      "Date / Time", "Location", "ID",    "Member",
                                                     "Position", "Surface",     "Result",   "Notes", "System Test"};
        Text t[kColumns];
        double height = 0.0;
        for (int c = 0; c < kColumns; c++) {
            layoutText(&t[c], QString::fromLatin1(names[c]), mCellBold, columnWidth(c) - mm(1.6), device());
            height = std::max(height, t[c].height);
        }
        height += mm(2.4);
        mHeadingHeight = height;
        if (mDraw)
            mPainter->fillRect(QRectF(left(), mY, bodyWidth(), height), kNavy);
        for (int c = 0; c < kColumns; c++)
            drawText(t[c], columnLeft(c) + mm(0.8), mY + mm(1.2), Qt::white);
        mY += height;
    }

    // Member orientation pictogram: a short tube at the member's angle.
    void memberPictogram(int32_t type, double x, double y, double size)
    {
        static const double degrees[] = {0.0, 90.0, 45.0, 22.5, 67.5};
        // An unknown type draws nothing; resultRow writes its number as text instead.
        if (type < 0 || type > 4)
            return;
        if (!mDraw)
            return;
        double a = degrees[type] * 3.14159265358979323846 / 180.0;
        double half = size * 0.42;
        QPointF c(x + size / 2.0, y + size / 2.0);
        // Device y grows downwards, so the sine is negated to make the tube rise to the right.
        // Type 2 at 45 degrees runs from lower left to upper right, type 1 at 90 degrees stands
        // upright.
        QPointF d(std::cos(a) * half, -std::sin(a) * half);
        QPen p(kNavy);
        p.setWidthF(size * 0.22);
        p.setCapStyle(Qt::RoundCap);
        mPainter->setPen(p);
        mPainter->drawLine(c - d, c + d);
    }

    void resultRow(const ResultRow &row, bool shaded)
    {
        QString member = row.memberSize;
        // A code without a pictogram goes on a line of its own under the member size, so 7 is
        // shown as "Type 7". The separator is the same line break plainText produces.
        if (row.memberType < 0 || row.memberType > 4)
            member += QChar::LineSeparator + QStringLiteral("Type %1").arg(row.memberType);
        QString surface = row.surfaceCondition;
        if (!row.surfacePreparation.isEmpty())
            surface += QChar::LineSeparator + row.surfacePreparation;
        // The entries follow the order of the column widths and headings. The first is null
        // because the test number is built separately, and the loop below picks numberText for
        // column 0 before it would read this entry. Columns 4 (member) and 7 (result) are also
        // addressed by number further down.
        const QString *cells[kColumns] = {nullptr,       &row.dateTime, &row.location, &row.id,
                                          &member,       &row.position, &surface,      &row.result,
                                          &row.notes,    &row.systemTestTime};
        QString numberText = QString::number(row.testNumber);
        Text t[kColumns];
        double height = 0.0;
        for (int c = 0; c < kColumns; c++) {
            const QString &text = c == 0 ? numberText : *cells[c];
            // The font is chosen before measuring, since bold text is wider and may wrap sooner:
            // the test number is bold in each row, the result only when flooded.
            const QFont &font = (c == 7 && row.flooded) || c == 0 ? mCellBold : mCell;
            layoutText(&t[c], text, font, columnWidth(c) - mm(1.6), device());
            height = std::max(height, t[c].height);
        }
        const double pictogram = mm(4.0);
        bool pictured = row.memberType >= 0 && row.memberType <= 4;
        // The pictogram stands below the member text, so the row must hold both: the text's
        // height, 4 mm for the pictogram and 0.6 mm of gap.
        if (pictured)
            height = std::max(height, t[4].height + pictogram + mm(0.6));
        height += mm(2.0);
        // A row taller than a whole page cannot be kept whole; it is cut at the page's end.
        double room = bottom() - mm(kBodyTop) - mHeadingHeight;
        // With the cap, a row always fits below a repeated heading, so the one page break need()
        // can make is enough.
        if (height > room)
            height = room;
        need(height);

        double top = mY;
        if (mDraw) {
            if (shaded)
                mPainter->fillRect(QRectF(left(), top, bodyWidth(), height), kShade);
            if (row.flooded)
                mPainter->fillRect(QRectF(columnLeft(7), top, columnWidth(7), height), kRedShade);
            mPainter->save();
            // Clipping cuts the text of a capped row at the row's lower edge, so it cannot run
            // into the footer. The matching restore() below must come before the closing line is
            // drawn, which lies on that edge.
            mPainter->setClipRect(QRectF(left(), top, bodyWidth(), height));
        }
        for (int c = 0; c < kColumns; c++) {
            QColor colour = kInk;
            if (c == 7)
                colour = row.flooded ? kRed : kInk;
            drawText(t[c], columnLeft(c) + mm(0.8), top + mm(1.0), colour);
        }
        if (pictured)
            memberPictogram(row.memberType, columnLeft(4) + mm(0.8), top + mm(1.0) + t[4].height + mm(0.4),
                            pictogram);
        if (mDraw) {
            mPainter->restore();
            pen(kRule, 0.2);
            mPainter->drawLine(QPointF(left(), top + height), QPointF(left() + bodyWidth(), top + height));
        }
        mY = top + height;
    }

    void memberLegend()
    {
        static const char *const names[] = {"Horizontal", "Vertical", "Diagonal", "Horizontal diagonal",
                                            "Vertical diagonal"};
        Text label;
        layoutText(&label, QStringLiteral("Member orientation:"), mBodyBold, mm(40), device());
        double height = label.height + mm(3);
        need(height);
        mY += mm(1.5);
        double x = left();
        drawText(label, x, mY, kGrey);
        // Entries are placed by the measured width of each text, so the legend stays evenly spaced
        // whatever the font's metrics.
        x += label.width + mm(3);
        for (int i = 0; i < 5; i++) {
            Text t;
            layoutText(&t, QString::fromLatin1(names[i]), mBody, mm(40), device());
            double size = mm(4.0);
            memberPictogram(i, x, mY + (label.height - size) / 2.0, size);
            x += size + mm(1);
            drawText(t, x, mY, kInk);
            x += t.width + mm(4);
        }
        mY += height;
    }

    void resultsTable()
    {
        section(QStringLiteral("Test Results"), mm(16));
        tableHeading();
        // Set only after section() and the first heading. Were it set earlier, a page break inside
        // section() would put a table heading above the section's own title.
        mInTable = true;
        // The heading never stands alone at the foot of a page.
        if (!mDoc.rows.empty() && !fits(mm(8)))
            newPage();
        bool shaded = false;
        for (const ResultRow &row : mDoc.rows) {
            resultRow(row, shaded);
            shaded = !shaded;
        }
        // Cleared before the legend, so that a legend pushed to a new page does not bring an empty
        // table heading with it.
        mInTable = false;
        memberLegend();
    }

    // ------------------------------------------------------------ graphs

    // Height of a graph block of the given plot height, mm.
    static double graphBlock(double plotHeight) { return 6.0 + plotHeight + 10.5; }

    // Draws one graph at the cursor without checking for room; callers must have made sure that
    // graphBlock(plotHeightMm) fits.
    void graph(const Graph &g, double plotHeightMm)
    {
        double top = mY;
        Text title;
        layoutText(&title, g.title, mBodyBold, bodyWidth(), device());
        drawText(title, left(), top, kInk);
        const double axisLeft = mm(14);
        QRectF plot(left() + axisLeft, top + mm(6.0), bodyWidth() - axisLeft - mm(2), mm(plotHeightMm));
        // The cursor moves before the return below, so the measuring pass gives the graph the same
        // height as the drawing pass.
        mY = top + mm(graphBlock(plotHeightMm));
        if (!mDraw)
            return;

        // A range that is not above 0 is replaced by 1, which keeps the logarithm in tickStep and
        // the divisions by range defined. The marker test further down uses the replaced value
        // too.
        double range = g.range > 0.0 ? g.range : 1.0;
        QFontMetricsF metrics(mBody, device());
        mPainter->setFont(mBody);
        mPainter->fillRect(plot, Qt::white);
        // Grid: a line at every tick across, five divisions up.
        double step = tickStep(range);
        // The small addition saves the last tick when rounding leaves the quotient just short:
        // 5.9999999999 still gives six ticks.
        int ticks = (int)std::floor(range / step + 1e-9);
        QPen grid(kRule);
        grid.setWidthF(mm(0.15));
        grid.setStyle(Qt::DotLine);
        mPainter->setPen(grid);
        for (int i = 1; i <= ticks; i++) {
            double x = plot.left() + plot.width() * (i * step) / range;
            // A tick at the very end of the range, such as 300 in a range of 300, falls on the
            // frame and gets no grid line; its label is still drawn.
            if (x < plot.right() - 1.0)
                mPainter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
        for (int i = 1; i < 5; i++) {
            double y = plot.bottom() - plot.height() * i / 5.0;
            mPainter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        // Tick labels.
        pen(kGrey);
        for (int i = 0; i <= ticks; i++) {
            double x = plot.left() + plot.width() * (i * step) / range;
            QString label = number(i * step);
            double w = metrics.horizontalAdvance(label);
            // The box is centred on the tick and 1 mm wider than the label on either side, so
            // rounding cannot crowd the text.
            mPainter->drawText(QRectF(x - w / 2.0 - mm(1), plot.bottom() + mm(0.8), w + mm(2), metrics.height()),
                               Qt::AlignHCenter | Qt::AlignTop, label);
        }
        for (int i = 0; i <= 5; i++) {
            double y = plot.bottom() - plot.height() * i / 5.0;
            // Each label is centred on its grid line; the five divisions read 0 to 100 in steps of
            // 20.
            mPainter->drawText(QRectF(plot.left() - mm(9), y - metrics.height() / 2.0, mm(8), metrics.height()),
                               Qt::AlignRight | Qt::AlignVCenter, QString::number(i * 20));
        }
        QString xName = g.inch ? QStringLiteral("Distance (in)") : QStringLiteral("Distance (mm)");
        mPainter->drawText(QRectF(plot.left(), plot.bottom() + mm(0.8) + metrics.height(), plot.width(),
                                  metrics.height()),
                           Qt::AlignHCenter | Qt::AlignTop, xName);
        mPainter->save();
        // The origin moves to the left edge at mid-height of the plot and the axes turn by a
        // quarter, so text runs upwards. A box from minus half to plus half the plot height
        // therefore centres the name on the plot.
        mPainter->translate(left() + mm(0.2), plot.center().y());
        mPainter->rotate(-90.0);
        mPainter->drawText(QRectF(-plot.height() / 2.0, 0.0, plot.height(), metrics.height()),
                           Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Amplitude (%)"));
        mPainter->restore();

        // The trace: 640 samples across the range.
        QPolygonF trace;
        trace.reserve((int)g.samples.size());
        double n = (double)g.samples.size();
        // Sample i stands at i/n of the width, so with 640 samples number 320 is at mid-range and
        // the last lies one step short of the right edge. A value of 255 reaches the top of the
        // plot, 0 its base line.
        for (size_t i = 0; i < g.samples.size(); i++)
            trace << QPointF(plot.left() + plot.width() * (double)i / n,
                             plot.bottom() - plot.height() * g.samples[i] / 255.0);
        QPen tracePen(kTrace);
        tracePen.setWidthF(mm(0.25));
        tracePen.setJoinStyle(Qt::RoundJoin);
        mPainter->setPen(tracePen);
        mPainter->drawPolyline(trace);

        // A marker of 0 or less, or one beyond the range, is left out together with its label, as
        // it would have no place on the axis. One exactly at the end of the range is drawn.
        if (g.marker > 0.0 && g.marker <= range) {
            double x = plot.left() + plot.width() * g.marker / range;
            QPen red(kRed);
            red.setWidthF(mm(0.45));
            mPainter->setPen(red);
            mPainter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            QString label = g.markerLabel + QStringLiteral(" ") + number(g.marker) +
                            (g.inch ? QStringLiteral(" in") : QStringLiteral(" mm"));
            double w = metrics.horizontalAdvance(label) + mm(1.5);
            // The label stands to the right of the marker, or to its left when it would cross the
            // plot's right edge.
            double lx = x + mm(1) + w <= plot.right() ? x + mm(1) : x - mm(1) - w;
            QRectF box(lx, plot.top() + mm(0.8), w, metrics.height());
            // A nearly opaque white box under the label, painted after the trace, keeps the text
            // legible where the trace passes behind it.
            mPainter->fillRect(box, QColor(255, 255, 255, 230));
            mPainter->drawText(box, Qt::AlignCenter, label);
        }
        pen(kGrey, 0.25);
        mPainter->setBrush(Qt::NoBrush);
        // The frame comes last so that it covers the ends of the grid lines, the trace and the
        // marker.
        mPainter->drawRect(plot);
    }

    // The bar that heads a group of graphs, kept with what follows it (keepWith).
    void groupBar(const QString &text, double keepWith)
    {
        Text t;
        layoutText(&t, text, mBodyBold, bodyWidth() - mm(3), device());
        double barHeight = t.height + mm(2.4);
        // need() asks for the bar and keepWith together, so a bar is not left at the foot of a
        // page without its graph. Pass 0 when nothing has to follow it.
        need(barHeight + mm(2) + keepWith);
        if (mDraw)
            mPainter->fillRect(QRectF(left(), mY, bodyWidth(), barHeight), kHeadShade);
        drawText(t, left() + mm(1.5), mY + mm(1.2), kNavy);
        mY += barHeight + mm(2);
    }

    // The graphs of a group under its heading: a page that the group
    // continues on opens with the heading again, so no trace stands apart
    // from the member it belongs to.
    void groupGraphs(const std::vector<Graph> &graphs, const QString &heading, double plotHeight)
    {
        const double block = mm(graphBlock(plotHeight));
        for (const Graph &g : graphs) {
            // Tested here and not through need(), because a break must also bring the repeated
            // heading. The first graph normally passes, as the caller's groupBar() has already
            // kept room for it.
            if (!fits(block) && mY > mm(kBodyTop) + 1.0) {
                newPage();
                groupBar(heading + QStringLiteral(" (continued)"), block);
            }
            graph(g, plotHeight);
        }
    }

    void aScanGroups()
    {
        if (mDoc.groups.empty())
            return;
        const double plotHeight = 38.0;
        newPage();
        section(QStringLiteral("Test Result A-Scans"), mm(8 + graphBlock(plotHeight)));
        for (const AScanGroup &group : mDoc.groups) {
            QString text = QStringLiteral("Test %1").arg(group.testNumber);
            if (!group.location.isEmpty())
                text += QStringLiteral("   |   Location: ") + group.location;
            if (!group.id.isEmpty())
                text += QStringLiteral("   |   ID: ") + group.id;
            // The first graph is kept with the bar; a group without graphs needs no such room, as
            // only a one-line note follows.
            groupBar(text, group.graphs.empty() ? 0.0 : mm(graphBlock(plotHeight)));
            if (group.graphs.empty()) {
                Text none;
                layoutText(&none, QStringLiteral("No A-scan was received for this test."), mBody, bodyWidth(),
                           device());
                need(none.height + mm(2));
                drawText(none, left(), mY, kGrey);
                mY += none.height + mm(3);
            }
            groupGraphs(group.graphs, text, plotHeight);
            mY += mm(2);
        }
    }

    // ------------------------------------------------------------ certificate

    void certificate()
    {
        heading(mDoc.fields[0]);
        section(QStringLiteral("System Test Details"), mm(12));
        static const char *const labels[] = {"Program Version", "Serial Number", "Unit Versions",
                                             "Date and Time",   "Test Pot",      "Result",
                                             "Remarks",         "Signal",        "Noise",
                                             "Ringdown"};
        const double label = mm(45);
        // Starts at 1 because field 0 is the title, already shown as the heading; hence labels[i -
        // 1], which makes field 6 the "Result" row.
        for (int i = 1; i < DOCWEAVE_CERTIFICATE_FIELDS; i++) {
            const QString &value = mDoc.fields[i];
            QColor colour = kInk;
            // Any field ending in "(Fail)" is shown in red, while the words at the start count
            // only for the result. This test comes first, so a result that starts with "Passed"
            // but ends in "(Fail)" is red and not green. Both comparisons are case sensitive.
            if (value.endsWith(QStringLiteral("(Fail)")) || (i == 6 && value.startsWith(QStringLiteral("Failed"))))
                colour = kRed;
            else if (i == 6 && value.startsWith(QStringLiteral("Passed")))
                colour = kGreen;
            pairRow({{QString::fromLatin1(labels[i - 1]), value}}, label, i % 2 == 1, colour);
        }
        mY += mm(5);
        const double plotHeight = 80.0;
        const double block = mm(graphBlock(plotHeight));
        bool first = true;
        for (const AScanGroup &group : mDoc.certificateGroups) {
            // Skipped groups do not change the numbers of the others, as a heading shows the
            // stored testNumber: if group 3 has no graph, 2 is followed by 4.
            if (group.graphs.empty())
                continue;
            // The section title is tied to the first group that has graphs, so a certificate
            // without any graph has no empty "A-Scan" section. The extra 8 mm leave room for the
            // bar of a started group.
            if (first)
                section(QStringLiteral("A-Scan"), block + (group.started ? mm(8) : 0.0));
            first = false;
            if (group.started) {
                QString heading = QStringLiteral("A-Scan Group %1").arg(group.testNumber);
                groupBar(heading, block);
                groupGraphs(group.graphs, heading, plotHeight);
                mY += mm(2);
            } else {
                need(block);
                // A group that was not started shows its first graph only; the check for an empty
                // group above makes front() valid.
                graph(group.graphs.front(), plotHeight);
            }
        }
    }
};

} // namespace

// Writes the PDF into pdfOut, whose earlier content is dropped at once, also when the call then
// fails. Callers must go by the returned status and not by whether bytes are present.
int writePdf(const Document &document, QByteArray *pdfOut)
{
    if (!pdfOut)
        return DOCWEAVE_ERR_INVALID_ARGUMENT;
    pdfOut->clear();
    QBuffer buffer(pdfOut);
    if (!buffer.open(QIODevice::WriteOnly))
        return DOCWEAVE_ERR_LAYOUT;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution((int)kDotsPerInch);
        // The sheet has no margins here, so the origin is the corner of the paper and the
        // millimetre positions of the layout count from its edge. Margins set here would be added
        // to the layout's own.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        writer.setTitle(document.type == SYSTEM_TEST_CERTIFICATE ? document.fields[0] : document.title);
        writer.setCreator(QStringLiteral("OrvFMD DocWeave"));
        QPainter painter;
        if (!painter.begin(&writer))
            return DOCWEAVE_ERR_LAYOUT;
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The layout borrows the writer and the painter; it measures with the writer's metrics, so
        // resolution and page size must be set before this point.
        Layout layout(&writer, &painter, document);
        // The measuring pass has no total yet and passes 0, which is never shown because footers
        // are painted only in the second pass. The count it returns becomes the m of "Page n of
        // m".
        int pages = layout.run(false, 0);
        layout.run(true, pages);
        // Ending the painter completes the PDF, so its result is checked as well; the block then
        // destroys the writer before the buffer beneath it is closed.
        if (!painter.end())
            return DOCWEAVE_ERR_LAYOUT;
    }
    buffer.close();
    return pdfOut->isEmpty() ? DOCWEAVE_ERR_LAYOUT : DOCWEAVE_OK;
}

} // namespace docweave
