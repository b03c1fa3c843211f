/*
 * Builds the fixed-size info box: a sunken frame holding a logo drawn in code, the program name,
 * the version, a one-line description and, once SetDataFolder() names one, the data folder, with
 * OK below. LogoPicture() paints the logo from a gradient, chequered ends and two curved lanes.
 */
#include "TInfoDlg.h"

#include "KartelloVersion.h"

#include <QDir>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TInfoDlg::TInfoDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Info"));

    Frame = new QFrame(this);
    Frame->setFrameShape(QFrame::Box);
    Frame->setFrameShadow(QFrame::Sunken);

    Image1 = new QLabel(Frame);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(LogoPicture());
    Image1->setScaledContents(true); // stretched to the width of the box
    // The same 249 x 45 as LogoPicture(); the width may grow with the box, the height stays fixed.
    Image1->setMinimumSize(249, 45);
    Image1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    Label1 = new QLabel(QStringLiteral("Kartello"), Frame);
    QFont title(QStringLiteral("Arial"));
    title.setBold(true);
    title.setPixelSize(43);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignCenter);

    // KARTELLO_VERSION is joined to the literal at compile time, so it has to expand to a string
    // literal.
    Label2 = new QLabel(QStringLiteral("Version " KARTELLO_VERSION), Frame);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setAlignment(Qt::AlignCenter);

    Label3 = new QLabel(QStringLiteral("Rundenzählung und Rennleitung für Slotcar-Bahnen"), Frame);
    Label3->setAlignment(Qt::AlignCenter);

    DataFolder = new QLabel(Frame);
    DataFolder->setObjectName(QStringLiteral("DataFolder"));
    DataFolder->setAlignment(Qt::AlignCenter);
    DataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until SetDataFolder() gets a non-empty folder; selectable so the path can be copied.
    DataFolder->hide();

    auto* inner = new QVBoxLayout(Frame);
    inner->addWidget(Image1);
    inner->addWidget(Label1);
    inner->addWidget(Label2);
    inner->addWidget(Label3);
    inner->addWidget(DataFolder);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame);
    layout->addWidget(OKBtn, 0, Qt::AlignHCenter);
    // The dialog takes its layout's size and cannot be resized by hand; showing DataFolder later
    // makes it grow to fit.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    OKBtn->setFocus();
}

void TInfoDlg::SetDataFolder(const QString& folder) {
    // Both languages at once, as every text of the box.
    DataFolder->setText(QStringLiteral("Daten / Data: ") + QDir::toNativeSeparators(folder));
    // An empty folder hides the line again.
    DataFolder->setVisible(!folder.isEmpty());
}

QPixmap TInfoDlg::LogoPicture() {
    constexpr int W = 249;
    constexpr int H = 45;
    QPixmap picture(W, H);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // Night-blue asphalt.
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0, QColor(20, 40, 90));
    sky.setColorAt(1, QColor(5, 10, 30));
    // A new pixmap's contents are undefined, so this first fill covers all of it.
    p.fillRect(0, 0, W, H, sky);

    // Chequered flags at both ends.
    constexpr int Square = 5;
    // Six 5-pixel columns make a 30-pixel flag at each end; 45 / 5 gives 9 rows that fill the
    // height exactly.
    for (int col = 0; col < 6; ++col)
        for (int row = 0; row < H / Square; ++row) {
            const QColor c = (col + row) % 2 ? Qt::black : Qt::white;
            p.fillRect(col * Square, row * Square, Square, Square, c);
            // The mirror of the left square, counted from the right edge: column 0 lands at x 244.
            p.fillRect(W - (col + 1) * Square, row * Square, Square, Square, c);
        }

    // Two slot lanes sweeping through a bend, in the colours of lanes 1 and 2.
    for (int lane = 0; lane < 2; ++lane) {
        // Lane 0 at y 14, lane 1 at y 28; both curves run from x 36 to 213, between the two
        // 30-pixel flags.
        const qreal y = 14 + lane * 14;
        QPainterPath path(QPointF(36, y + 6));
        path.cubicTo(QPointF(90, y - 16), QPointF(150, y + 22), QPointF(213, y - 2));
        p.setPen(QPen(lane == 0 ? QColor(230, 40, 40) : QColor(250, 200, 0), 3));
        p.drawPath(path);
    }
    // Ends painting before the pixmap is returned.
    p.end();
    return picture;
}
