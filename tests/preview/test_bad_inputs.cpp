#include "app/module1.h"
#include "bad_inputs.h"
#include "modal_answerer.h"
#include "platform/widgets/file_list_box.h"
#include "platform/files/file_name.h"
#include "platform/widgets/image_control.h"
#include "preview/slide_show_engine.h"
#include "program/program.h"
#include "viewer_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

namespace {

const QString kFailed = QStringLiteral(" - Laden - Fehler");

// Every caption the window shows, in order.
class TitleLog : public QObject
{
public:
    explicit TitleLog(QWidget* window) : m_window(window) { window->installEventFilter(this); }
    const QStringList& titles() const { return m_titles; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowTitleChange)
            m_titles.append(m_window->windowTitle());
        return false;
    }

private:
    QWidget* m_window;
    QStringList m_titles;
};

bool HasColour(const QImage& image, QRgb colour)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if ((line[x] | 0xFF000000) == colour)
                return true;
    }
    return false;
}

} // namespace

class TestBadInputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void slideShowOverEveryFile_data();
    void slideShowOverEveryFile();

private:
    QList<badinputs::Entry> m_entries;
};

void TestBadInputs::initTestCase()
{
    m_entries = badinputs::Entries();
}

void TestBadInputs::slideShowOverEveryFile_data()
{
    QTest::addColumn<int>("tiles");
    QTest::newRow("one tile") << 1;
    QTest::newRow("64 tiles") << 64;
}

// Every file of the folder through the real slide show: a good picture
// shows, a bad one takes the failed-load path or shows, and it does the same
// each time it comes round; the program neither crashes nor hangs.
void TestBadInputs::slideShowOverEveryFile()
{
    QFETCH(int, tiles);
    ViewerFixture viewer;
    QVERIFY(viewer.isValid());
    badinputs::Write(viewer.folder());
    QVERIFY(viewer.start(tiles > 1 ? &Form1::opt64 : &Form1::optEins));
    Form1& form = viewer.form1();
    preview::Preview& preview = viewer.preview();
    form.chkZeitsteuerung->setChecked(false);
    // With 64 tiles one launch fills the grid; No at the end of the list ends it.
    form.chkStoppen->setChecked(tiles > 1);
    form.cmbFileMuster->setCurrentText(QStringLiteral("*.*"));
    form.cmbFileMuster_Click();

    // Which entry each listed name is; every listed entry is there.
    const int count = form.File1->listCount();
    QList<badinputs::Entry> listed;
    for (int i = 0; i < count; ++i) {
        const QString name = form.File1->list(i);
        const auto entry = std::find_if(m_entries.cbegin(), m_entries.cend(), [&](const auto& e) {
            return platform::FileNameBytes(name) == e.name;
        });
        QVERIFY2(entry != m_entries.cend(), qPrintable(name));
        QVERIFY2(entry->expect != badinputs::Expect::Unlisted, qPrintable(entry->what));
        listed.append(*entry);
    }
    QCOMPARE(listed.size(), std::count_if(m_entries.cbegin(), m_entries.cend(), [](const auto& e) {
                 return e.expect != badinputs::Expect::Unlisted;
             }));

    // OK to a failed load, No to the end-of-list question, which ends a fill
    // of 64 tiles after one pass. One tile goes round twice, tick by tick.
    const int passes = tiles > 1 ? 1 : 2;
    ModalAnswerer answerer;
    QStringList boxTexts;
    for (int i = 0; i <= passes * count; ++i)
        answerer.answerDialog([&boxTexts](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY2(box, dialog->metaObject()->className());
            boxTexts.append(box->text());
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            (ok ? ok : box->button(QMessageBox::No))->click();
        });
    TitleLog log(&form);
    // What the window shows of the i-th file: its name with stand-ins for
    // bytes that are no text.
    const auto captionOf = [&form](int i) {
        return platform::ShownFileName(TileCaption(i, form.File1->list(i)));
    };
    const auto tries = [&](int i) {
        return log.titles().count(captionOf(i) + QStringLiteral(" - Laden"));
    };
    const auto allTried = [&] {
        for (int i = 0; i < count; ++i)
            if (tries(i) < passes)
                return false;
        return true;
    };
    // A picture file shows its own content only: no other file's colour.
    const auto showsForeignPicture = [&] {
        const QString shown = FileNameFromCaption(form.windowTitle());
        return tiles == 1 && !form.windowTitle().endsWith(kFailed) &&
               QFile::encodeName(shown) != badinputs::ReferencedName() &&
               HasColour(preview.ImageObj[0]->picture().image(), badinputs::kReferencedColour);
    };

    QCOMPARE(form.File1->listIndex(), 0);
    viewer.form1().cmdStart->click();
    QVERIFY2(!showsForeignPicture(), qPrintable(form.windowTitle()));
    for (int tick = 0; tiles == 1 && !allTried() && tick < passes * count; ++tick) {
        preview.Timer1_Timer();
        QVERIFY2(!showsForeignPicture(), qPrintable(form.windowTitle()));
    }
    QVERIFY(allTried());
    QVERIFY(!preview.slideShow().tickBusy());

    for (int i = 0; i < count; ++i) {
        const badinputs::Entry& entry = listed[i];
        const QString caption = captionOf(i);
        const qsizetype shows = log.titles().count(caption);
        const qsizetype fails = log.titles().count(caption + kFailed);
        const QByteArray what = entry.what.toUtf8() + " (" + entry.name + ")";
        QVERIFY2(shows + fails == tries(i), what.constData());
        QVERIFY2(shows == 0 || fails == 0, (what + ": not the same every time").constData());
        if (entry.expect == badinputs::Expect::Shows)
            QVERIFY2(fails == 0, (what + " does not show").constData());
        if (entry.expect == badinputs::Expect::Fails)
            QVERIFY2(shows == 0, (what + " shows").constData());
        // Each failed load was reported with the caption as its text.
        QCOMPARE(boxTexts.count(caption + kFailed), fails);
    }
}

QTEST_MAIN(TestBadInputs)
#include "test_bad_inputs.moc"
