// Notices for tests: every notice and question noted in order, questions
// answered with `answer`. Installed for as long as it lives.
#pragma once

#include <string>
#include <vector>

#include "core/notices.h"

class NoticeRecorder : public Notices {
public:
    struct Notice {
        Kind kind;
        std::string text;
        bool question;
    };

    NoticeRecorder() : before(installNotices(this)) {}
    ~NoticeRecorder() override { installNotices(before); }
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    void tell(Kind kind, const std::string& text) override { noted.push_back({kind, text, false}); }
    bool ask(Kind kind, const std::string& text) override {
        noted.push_back({kind, text, true});
        return answer;
    }

    std::vector<Notice> noted;
    bool answer = true;

private:
    Notices* before;
};
