#pragma once
// A desktop for the long window tests: messages are counted (only the last is kept, so that
// memory stays flat), file dialogs answer from a queue, pictures come from the folders a test
// names.

#include "platform/Bitmaps.h"
#include "window/UDesktop.h"
#include "window/UGlobal.h"

#include <QString>

#include <deque>

class TQuietDesktop : public TDesktop {
public:
    std::int64_t MessageCount = 0;
    QString LastMessage;
    std::deque<std::optional<QString>> FileAnswers;
    std::vector<std::filesystem::path> Folders;
    int Terminations = 0;

    void ShowMessage(QWidget*, const QString& Text) override {
        ++MessageCount;
        LastMessage = Text;
    }
    // Every question is answered Yes, so that saves go on.
    bool AskQuestion(QWidget*, const QString&) override { return true; }
    std::optional<QString> SaveFileName(QWidget*, const TFileDialog&) override { return Next(); }
    std::optional<QString> OpenFileName(QWidget*, const TFileDialog&) override { return Next(); }
    QSize ScreenSize() const override { return {1280, 1024}; }
    int DesktopHeight() const override { return 1024; }
    std::vector<std::filesystem::path> PictureFolders() const override { return Folders; }
    void Terminate() override { ++Terminations; }

private:
    std::optional<QString> Next() {
        if (FileAnswers.empty())
            return std::nullopt;
        std::optional<QString> answer;
        answer.swap(FileAnswers.front());
        FileAnswers.pop_front();
        return answer;
    }
};

// Every test starts with no pictures, as the program does; the boards go with the form.
inline void ForgetGlobals() {
    for (auto& picture : Bitmaps)
        picture.reset();
}
