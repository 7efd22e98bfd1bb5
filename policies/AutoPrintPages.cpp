/*
 * Lays out the single-page auto documents (the evidence of insurance, the Texas liability card and
 * the pair of Arizona cards) by placing text, boxes and lines on a report::Page at explicit
 * coordinates. Each builder keeps a running vertical cursor y. The local helpers field, lines and
 * paragraph draw at a given position and return the height they used, so the caller adds that
 * height to move down. Two-column sections keep separate left and right cursors and resume below
 * the taller one with std::max. Each document gets a fresh PageSetup named "AutoCert" and one page
 * from addPage.
 */
#include "policies/AutoPrintPages.h"

namespace zqx::autoprint {

using report::Page;
using report::PageSetup;
using report::ReportDocument;

namespace {

// Builds the one font family every helper uses from a point size and weight, so measuring with
// lineHeight or wrappedHeight and drawing always agree on the same face.
QFont font(qreal points, bool bold = false)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// An invalid or null date prints as an empty string. The M/d/yyyy pattern writes month and day
// without leading zeros and the year in four digits.
QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("M/d/yyyy")) : QString();
}

// "Caption:" in bold with its value beside it; returns the row's height.
qreal field(Page &page, qreal x, qreal y, qreal captionWidth, qreal valueWidth, const QString &caption,
            const QString &value, qreal points = 9)
{
    // The row height is measured from the regular font only, and the bold caption is drawn into
    // that same height. The value starts exactly captionWidth to the right of x.
    const qreal h = report::lineHeight(font(points));
    page.text(QRectF(x, y, captionWidth, h), caption, font(points, true));
    page.text(QRectF(x + captionWidth, y, valueWidth, h), value, font(points));
    return h;
}

// Lines with an optional tab between a caption and its value.
qreal lines(Page &page, qreal x, qreal y, qreal width, const QStringList &texts, qreal points = 9)
{
    const qreal h = report::lineHeight(font(points));
    qreal top = y;
    for (const QString &line : texts) {
        // Only the first tab splits a line. Text before it becomes a bold caption in a fixed
        // 18-wide column, and everything after it, including any later tab, is the value in the
        // remaining width - 18.
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            page.text(QRectF(x, top, 18, h), line.left(tab), font(points, true));
            page.text(QRectF(x + 18, top, width - 18, h), line.mid(tab + 1), font(points));
        } else {
            page.text(QRectF(x, top, width, h), line, font(points));
        }
        // Each entry advances one full line height even when it is empty, so the returned height
        // is texts.size() × h. For example, four lines at height 4 return 16, and an empty list
        // returns 0.
        top += h;
    }
    return top - y;
}

qreal paragraph(Page &page, qreal x, qreal y, qreal width, const QString &text, qreal points = 8,
                bool bold = false)
{
    // Empty text draws nothing and takes no height, so callers can add the result unconditionally
    // without leaving a gap.
    if (text.isEmpty())
        return 0;
    // The wrapped height is measured before drawing so the rectangle fits the text, and the caller
    // can stack the next element directly below it.
    const qreal h = report::wrappedHeight(text, font(points, bold), width);
    page.text(QRectF(x, y, width, h), text, font(points, bold), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    return h;
}

// One copy of the evidence: header, binder, policy and vehicle, the blocks.
qreal evidenceCopy(Page &page, qreal top, qreal width, const CardData &data, const EvidenceTexts &t)
{
    qreal y = top;
    // The header and the premium notice use fixed heights of 8 and 5 and advance by 9 and 6, not
    // by measured font heights.
    page.text(QRectF(0, y, width, 8), t.header, font(12, true), Qt::AlignHCenter | Qt::AlignTop);
    y += 9;
    page.text(QRectF(0, y, width, 5), QStringLiteral("THE EXPIRATION DATE LISTED HEREON APPLIES IF THE PREMIUM HAS BEEN PAID"),
              font(7), Qt::AlignHCenter | Qt::AlignTop);
    y += 6;
    y += paragraph(page, 0, y, width, t.binder, 8) + 2;
    // boxTop is remembered because the frame around both columns can only be drawn once the taller
    // column's end is known.
    const qreal boxTop = y;
    const qreal half = width / 2;
    // The left column starts 2 inside the box. The code row appears only when t.codeVisible is
    // set, which is one reason the two columns can end at different heights.
    qreal left = y + 2;
    left += field(page, 3, left, 32, half - 36, QStringLiteral("Policy Number:"), data.policy.polNum);
    left += field(page, 3, left, 32, half - 36, QStringLiteral("Effective Date:"), dateText(data.policy.effective));
    left += field(page, 3, left, 32, half - 36, QStringLiteral("Expiration Date:"), dateText(data.policy.expiration));
    if (t.codeVisible)
        left += field(page, 3, left, 32, half - 36, t.codeCaption, t.code);
    qreal right = y + 2;
    right += field(page, half + 3, right, 30, half - 34, QStringLiteral("Year:"), data.vehicle.year);
    right += field(page, half + 3, right, 30, half - 34, QStringLiteral("Make:"), data.vehicle.make);
    right += field(page, half + 3, right, 30, half - 34, QStringLiteral("Model:"), data.vehicle.model);
    right += field(page, half + 3, right, 30, half - 34, QStringLiteral("Vehicle ID No:"), data.vehicle.vin);
    // Layout resumes 2 below the taller column. For example, left ending at 40 and right at 46
    // gives y = 48 and a box of height 48 − boxTop.
    y = std::max(left, right) + 2;
    page.box(QRectF(0, boxTop, width, y - boxTop));
    y += 2;
    const qreal third = width / 3;
    const qreal h = report::lineHeight(font(8, true));
    page.text(QRectF(0, y, third, h), QStringLiteral("Insured"), font(8, true));
    page.text(QRectF(third, y, third, h), QStringLiteral("Mailing Address"), font(8, true));
    page.text(QRectF(2 * third, y, third, h), QStringLiteral("Agent"), font(8, true));
    y += h;
    // All three address blocks start at the same y. The initializer-list form of std::max compares
    // all three heights, so the section takes the longest block.
    const qreal blocks = std::max({lines(page, 0, y, third - 2, t.insured), lines(page, third, y, third - 2, t.mailing),
                                   lines(page, 2 * third, y, third, t.agent)});
    // Returns the height used from top rather than an absolute position, so the caller can place a
    // second copy or more content beneath.
    return y + blocks - top;
}

} // namespace

const QStringList &accidentInstructions()
{
    // The list is a function-local static: it is built on first call and returned by reference.
    // The evidence page and each Arizona card share the same list.
    static const QStringList steps = {
        QStringLiteral("1. STOP - RENDER AID"),
        QStringLiteral("2. WARN OTHER DRIVERS"),
        QStringLiteral("3. NOTIFY THE POLICE"),
        QStringLiteral("4. GATHER THE FACTS"),
        QStringLiteral("5. BE CAREFUL WHAT YOU SAY"),
        QStringLiteral("6. REPORT TO PROPER AUTHORITIES"),
        QStringLiteral("7. NOTIFY YOUR INSURANCE COMPANY IMMEDIATELY"),
        QStringLiteral("8. GLASS REPAIR/REPLACEMENT CLAIMS"),
    };
    return steps;
}

ReportDocument evidenceDocument(const CardData &data, const EvidenceTexts &t)
{
    PageSetup setup;
    setup.documentName = QStringLiteral("AutoCert");
    ReportDocument document(setup);
    Page &page = document.addPage();
    const qreal width = setup.contentSize().width();
    // The first copy starts at the page top, and a gap of 4 is added below it.
    qreal y = evidenceCopy(page, 0, width, data, t) + 4;

    const qreal half = width / 2;
    page.text(QRectF(0, y, half, 5), QStringLiteral("KEEP WITH VEHICLE"), font(9, true));
    page.text(QRectF(half, y, half, 5), QStringLiteral("WHAT TO DO IN CASE OF ACCIDENT"), font(9, true));
    y += 5;
    // The instructions go in the right half and the notice in the left half, both starting from
    // the same y.
    const qreal instructions = lines(page, half, y, half, accidentInstructions(), 7);
    // The heading's height is kept so the body paragraph can start directly under it.
    const qreal notice = paragraph(page, 0, y, half - 4, QStringLiteral("READ CAREFULLY"), 8, true);
    paragraph(page, 0, y + notice, half - 4,
              QStringLiteral("California Vehicle Code sections 16020 and 16025 require every driver to carry "
                             "evidence of financial responsibility in the vehicle and to show it at an accident. "
                             "Failure to do so is an infraction punishable by a fine of not more than $250."),
              7);
    // The left column's height is taken as the heading height plus a fixed 18, not the measured
    // body paragraph. The section advances by whichever column is taller, plus 4.
    y += std::max(instructions, notice + 18) + 4;

    // A thin horizontal rule separates the keep-with-vehicle section from what follows.
    page.line(QPointF(0, y), QPointF(width, y), 0.2);
    y += 4;
    // A second, DMV-headed copy of the same evidence block follows only when renewalCopy is set.
    // Otherwise the page ends at the rule.
    if (t.renewalCopy) {
        page.text(QRectF(0, y, width, 5), QStringLiteral("VEHICLE REGISTRATION RENEWAL COPY"), font(9, true),
                  Qt::AlignHCenter | Qt::AlignTop);
        y += 5;
        page.text(QRectF(0, y, width, 5), QStringLiteral("GIVE THIS TO THE DMV WHEN YOU REGISTER YOUR VEHICLE"),
                  font(8), Qt::AlignHCenter | Qt::AlignTop);
        y += 6;
        // A local copy of the texts changes only the header. t itself stays const and is not
        // changed.
        EvidenceTexts copy = t;
        copy.header = QStringLiteral("DMV REGISTRATION COPY");
        y += evidenceCopy(page, y, width, data, copy) + 2;
        page.text(QRectF(0, y, width, 5), QStringLiteral("INVALID UNLESS PREMIUM IS PAID"), font(9, true),
                  Qt::AlignHCenter | Qt::AlignTop);
    }
    return document;
}

ReportDocument texasCardDocument(const CardData &data, const TexasCard &card)
{
    PageSetup setup;
    setup.documentName = QStringLiteral("AutoCert");
    ReportDocument document(setup);
    Page &page = document.addPage();
    // The content width is capped at 190 so the card keeps that size on wider page setups.
    // Narrower pages use their full width.
    const qreal width = std::min(190.0, setup.contentSize().width());
    const qreal half = width / 2;
    qreal y = 0;
    // The English and Spanish titles sit side by side in the two halves, with the Spanish one one
    // point smaller.
    page.text(QRectF(0, y, half, 6), QStringLiteral("Texas Liability Insurance Card"), font(11, true));
    page.text(QRectF(half, y, half, 6), QStringLiteral("Tarjeta de Seguro de Responsabilidad de Texas"), font(10, true));
    y += 7;
    page.text(QRectF(0, y, half, 5), QStringLiteral("Keep This Card"), font(9, true));
    page.text(QRectF(half, y, half, 5), QStringLiteral("Guarde esta"), font(9, true));
    y += 7;
    const qreal cardTop = y;
    qreal left = y + 2;
    left += field(page, 3, left, 38, half - 40, QStringLiteral("POLICY NUMBER"), data.policy.polNum);
    left += field(page, 3, left, 38, half - 40, QStringLiteral("EFFECTIVE DATE"), dateText(data.policy.effective));
    left += field(page, 3, left, 38, half - 40, QStringLiteral("EXPIRATION DATE"), dateText(data.policy.expiration));
    qreal right = y + 2;
    const qreal h = report::lineHeight(font(8, true));
    page.text(QRectF(half + 2, right, half - 4, h), QStringLiteral("Insurance Company"), font(8, true));
    right += h;
    // The carrier name is passed as a one-entry list so it gets the same line height and spacing
    // as the agent lines below it.
    right += lines(page, half + 2, right, half - 4, {data.policy.carrier});
    page.text(QRectF(half + 2, right, half - 4, h), QStringLiteral("Insurance Agent"), font(8, true));
    right += h;
    const AgencyProfile &agency = data.agency;
    // The Phone and Fax entries contain a tab, so lines() prints them as a bold caption and a
    // value. The name and agency entries have no tab and use the full width.
    right += lines(page, half + 2, right, half - 4,
                   {agency.FullName + QStringLiteral(", Agent"), agency.Agency, QStringLiteral("Phone: \t") + agency.Phone,
                    QStringLiteral("Fax : \t") + agency.Fax});
    y = std::max(left, right) + 2;
    page.text(QRectF(3, y, width - 6, h), QStringLiteral("Year / Make / Model / VIN"), font(8, true));
    y += h;
    // A monospaced font, with the TypeWriter hint as a fallback, gives every character of
    // card.vehicleBlock the same width, so the rows line up by character position. Each row
    // advances by the monospace line height.
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(9);
    const qreal mh = report::lineHeight(mono);
    for (const QString &line : card.vehicleBlock) {
        page.text(QRectF(3, y, width - 6, mh), line, mono);
        y += mh;
    }
    y += 2;
    page.text(QRectF(3, y, width - 6, h), QStringLiteral("Name and Address of Insured"), font(8, true));
    y += h;
    // The insured block is the driver lines followed by the account address. address2 is added
    // only when it is not empty, so no blank line appears.
    QStringList insured = card.drivers;
    insured << data.account.address1;
    if (!data.account.address2.isEmpty())
        insured << data.account.address2;
    insured << data.account.cityStateZip();
    y += lines(page, 3, y, width - 6, insured) + 2;
    // The box is drawn after all rows so its height covers everything from cardTop down to the
    // current y.
    page.box(QRectF(0, cardTop, width, y - cardTop), 0.4);
    y += 4;

    page.text(QRectF(0, y, half, 5), QStringLiteral("Important:"), font(9, true));
    page.text(QRectF(half, y, half, 5), QStringLiteral("Importante:"), font(9, true));
    y += 5;
    const qreal en = paragraph(page, 0, y, half - 3,
                               QStringLiteral("This card or a copy of your insurance policy must be shown when you apply "
                                              "for or renew your motor vehicle registration, your driver's license or "
                                              "your safety inspection sticker. You may be fined up to $1,000 and your "
                                              "driver's license and registration may be suspended, and your vehicle "
                                              "impounded for up to 180 days at a cost of $15 per day, if you do not "
                                              "carry the required insurance."));
    const qreal es = paragraph(page, half, y, half - 3,
                               QStringLiteral("Esta tarjeta o una copia de su póliza de seguro debe ser mostrada cuando "
                                              "usted solicite o renueve el registro de su vehículo, su licencia de "
                                              "manejar o la calcomanía de inspección. Puede ser multado hasta $1,000, "
                                              "su licencia y registro pueden ser suspendidos y su vehículo incautado "
                                              "hasta 180 días a un costo de $15 por día, si no tiene el seguro "
                                              "requerido."));
    // The English and Spanish paragraphs can wrap to different heights. Continuing below the
    // taller one keeps the closing paragraph from overlapping either.
    y += std::max(en, es) + 3;
    paragraph(page, 0, y, width,
              QStringLiteral("The policy for which this card is issued provides at least the minimum amounts of "
                             "liability insurance required by the Texas Motor Vehicle Safety Responsibility Act."));
    return document;
}

ReportDocument arizonaCardDocument(const CardData &data, const QString &carrierLine, const QString &code)
{
    PageSetup setup;
    setup.documentName = QStringLiteral("AutoCert");
    ReportDocument document(setup);
    Page &page = document.addPage();
    const qreal width = setup.contentSize().width();
    qreal y = 0;
    y += paragraph(page, 0, y, width, QStringLiteral("Dear Policyholder,"), 10) + 3;
    y += paragraph(page, 0, y, width,
                   QStringLiteral("Attached are two new insurance cards. Keep one in your vehicle, and present the "
                                  "other to the Arizona Motor Vehicle Division when you renew your registration."),
                   10)
         + 6;
    // A blank carrierLine is replaced by a visible instruction on the card itself, so the printout
    // shows that the carrier data is missing.
    const QString line = carrierLine.isEmpty()
                             ? QStringLiteral("*** FIX CARRIER INFO VIA EDIT MENU, OR RE-ASSIGN CARRIER. ***")
                             : carrierLine;
    // First and last names are trimmed and joined with one space. When both are empty, the insured
    // value is a single space.
    const QString driver = data.vehicle.firstName.trimmed() + QLatin1Char(' ') + data.vehicle.lastName.trimmed();
    const qreal half = width / 2;
    // Two identical cards are stacked, each with its own frame. y moves 8 below a card's frame
    // before the next one starts.
    for (int copy = 0; copy < 2; ++copy) {
        const qreal top = y;
        qreal row = y + 2;
        page.text(QRectF(0, row, width, 6), QStringLiteral("ARIZONA AUTOMOBILE INSURANCE CARD"), font(11, true),
                  Qt::AlignHCenter | Qt::AlignTop);
        row += 7;
        // Because paragraph returns 0 for empty text, a blank carrier name takes no height and the
        // carrier line moves up.
        row += paragraph(page, 3, row, width - 6, data.policy.carrier, 9, true);
        row += paragraph(page, 3, row, width - 6, line, 8) + 2;
        qreal left = row;
        left += field(page, 3, left, 42, half - 45, QStringLiteral("INSURED"), driver);
        left += field(page, 3, left, 42, half - 45, QStringLiteral("ADOT CODE"), code);
        left += field(page, 3, left, 42, half - 45, QStringLiteral("POLICY NUMBER"), data.policy.polNum);
        left += field(page, 3, left, 42, half - 45, QStringLiteral("EFFECTIVE DATE"), dateText(data.policy.effective));
        left += field(page, 3, left, 42, half - 45, QStringLiteral("EXPIRATION DATE"), dateText(data.policy.expiration));
        qreal right = row;
        // The right column starts at half with a 62-wide caption, wider than the left column's 42.
        right += field(page, half, right, 62, half - 64, QStringLiteral("YEAR"), data.vehicle.year.trimmed());
        right += field(page, half, right, 62, half - 64, QStringLiteral("MAKE"), data.vehicle.make);
        right += field(page, half, right, 62, half - 64, QStringLiteral("VEHICLE IDENTIFICATION NO"),
                       data.vehicle.vin.trimmed());
        // The agency block starts 2 below the vehicle rows. That 2 is not part of the height added
        // to right.
        right += lines(page, half, right + 2, half - 2,
                       {data.agency.FullName, data.agency.Agency, QStringLiteral("Phone: \t") + data.agency.Phone,
                        QStringLiteral("Fax: \t") + data.agency.Fax}, 8);
        row = std::max(left, right) + 4;
        page.text(QRectF(3, row, width - 6, 5), QStringLiteral("WHAT TO DO IN CASE OF EMERGENCY"), font(8, true));
        row += 5;
        // The card reuses the shared instruction list at 7 pt, and the box below closes 2 under
        // it.
        row += lines(page, 3, row, width - 6, accidentInstructions(), 7) + 2;
        page.box(QRectF(0, top, width, row - top), 0.4);
        y = row + 8;
    }
    return document;
}

} // namespace zqx::autoprint
