// The file dialogs behind the macro and profile files.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <fstream>

#include "mainwindow/main_window_fixture.h"

namespace vantrel::test {
namespace {

// Answers the next file dialog from a timer (it runs modally): picks
// `name` in `folder` and accepts, then answers any question the dialog asks
// with `question_answer`, and gives up on the dialog after that.
class FileDialogAnswer {
public:
    FileDialogAnswer(std::filesystem::path file, QMessageBox::StandardButton question_answer = QMessageBox::Yes)
        : file_(std::move(file)), answer_(question_answer) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(20);
    }
    bool Asked() const { return asked_; }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked_ = true;
            box->button(answer_)->click();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        if (accepted_) {
            dialog->reject();  // still open after the question: the user gives up
            return;
        }
        accepted_ = true;
        // Typed into the dialog's name field, as a user would.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr) << "the file dialog has its name field";
        name->setText(QString::fromStdString(file_.string()));
        // accept() is what the dialog's own Save/Open button runs.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }

    std::filesystem::path file_;
    QMessageBox::StandardButton answer_;
    QTimer timer_;
    bool accepted_ = false;
    bool asked_ = false;
};

TEST(FileDialogs, ASaveDialogGivesANameTypedWithoutExtensionTheXmlOne) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    FileDialogAnswer answer(f.dir / "mine");
    EXPECT_EQ(f.window->ChooseFile(true, QStringLiteral("Profile (*.xml)"), QString()), f.dir / "mine.xml");
    EXPECT_FALSE(answer.Asked()) << "a new file needs no question";
}

TEST(FileDialogs, ASaveDialogAsksBeforeOverwritingAndRefusingChoosesNothing) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    std::ofstream(f.dir / "kept.xml") << "<profile/>";
    FileDialogAnswer answer(f.dir / "kept.xml", QMessageBox::No);
    EXPECT_TRUE(f.window->ChooseFile(true, QStringLiteral("Macro (*.xml)"), QString()).empty());
    EXPECT_TRUE(answer.Asked()) << "the dialog asks before replacing an existing file";
}

TEST(FileDialogs, AnOpenDialogReturnsTheChosenExistingFile) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    std::ofstream(f.dir / "macros.xml") << "<macro/>";
    FileDialogAnswer answer(f.dir / "macros.xml");
    EXPECT_EQ(f.window->ChooseFile(false, QStringLiteral("Macro (*.xml)"), QString()), f.dir / "macros.xml");
}

// Reads what the next save dialog proposes, then cancels it.
class FileDialogPeek {
public:
    FileDialogPeek() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            proposed_ = dialog->selectedFiles().value(0);
            dialog->reject();
        });
        timer_.start(20);
    }
    const QString& Proposed() const { return proposed_; }

private:
    QTimer timer_;
    QString proposed_;
};

class ExportProposal : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(home.path() / "Documents");
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.WaitForDevicePages());
    }
    QString Documents() const { return QString::fromStdString((home.path() / "Documents").string()); }

    TempDir home;
    ScopedEnv home_env{"HOME", home.path().c_str()};
    MainWindowFixture f;
};

TEST_F(ExportProposal, AProfileExportProposesTheProfilesNameInTheDocumentsFolder) {
    FileDialogPeek peek;
    f.window->Profiles().Export(f.window->CurrentProfile());
    EXPECT_EQ(peek.Proposed(), Documents() + QStringLiteral("/Profile 1.xml"));
}

TEST_F(ExportProposal, AMacroExportProposesTheMacrosName) {
    f.window->Macros().NewMacro();
    FileDialogPeek peek;
    f.window->Macros().RunFileCommand(102);
    EXPECT_EQ(peek.Proposed(), Documents() + QStringLiteral("/Custom 1.xml"));
}

}  // namespace
}  // namespace vantrel::test
