/*
 * Runs a command file over a serial port: Read trims and keeps every line, then Send passes each
 * non-empty one to RunLine, which either writes it or sends it and waits for a reply. Replies
 * reach a ReplySink as six-character words, or as a no-reply call for a silent line. A Policy
 * supplies the stop check, progress report, stop-at-failed-write choice and debug logging.
 */
#include "CommandFileRunner.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "InputFile.h"
#include "OutputFile.h"
#include "UiHooks.h"
#include "clsComPort.h"
#include "modCommon.h"

namespace tavo {

// The sink holds the collection by reference, so it must outlive the runner. For example, "810012"
// is stored under "81", and a later "81FFFF" replaces it in place.
CommandFileRunner::ReplySink CommandFileRunner::IntoReplySet(KeyedCollection<std::string>& replies) {
    return ReplySink{[&replies](const std::string& word) {
                         const std::string key = word.substr(0, 2);
                         if (auto* stored = replies.Find(key))
                             *stored = word;
                         else
                             replies.Add(word, key);
                     },
                     [&replies] { replies.Add(std::string(kNoResponseMark)); }};
}

CommandFileRunner::CommandFileRunner(clsComPort* port, Policy policy, ReplySink sink)
    : port_(port), policy_(std::move(policy)), sink_(std::move(sink)) {}

bool CommandFileRunner::IsReadLine(std::string_view line) {
    // A leading "!" is skipped, so "!810000" is judged by "81".
    const std::size_t start = !line.empty() && line[0] == '!' ? 1 : 0;
    // Text order: "7F" < "8", while "8", "80" and "a4" are not below it.
    return !(line.substr(start, 2) < std::string_view("8"));
}

bool CommandFileRunner::Run(InputFile& commands, OutputFile* feedback) {
    // Sending goes ahead even when the file was not read in full; the result reports only the
    // read.
    const bool read = Read(commands);
    Send(feedback);
    return read;
}

bool CommandFileRunner::Read(InputFile& commands) {
    lines_.clear();
    for (std::string raw; commands.ReadLine(raw);) lines_.push_back(TrimBlanks(raw));
    return !commands.Failed();
}

CommandFileRunner::Ended CommandFileRunner::Send(OutputFile* feedback) {
    // Only non-empty lines count, so a file with three commands and two blank lines reports
    // progress 1 to 3 of 3.
    const auto total = static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [](const std::string& line) { return !line.empty(); }));
    std::size_t sent = 0;
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        if (!lines_[n].empty()) {
            if (policy_.stop && policy_.stop()) return Ended::Stopped;
            if (policy_.progress) policy_.progress(++sent, total);
            if (!RunLine(lines_[n], feedback) && policy_.stopAtFailedWrite) {
                // This is a one-based file line number that counts blank lines, since lines_ keeps
                // them.
                failedLine_ = n + 1;
                return Ended::WriteFailed;
            }
        }
        // The runner yields after every line, blank ones too, so the UI stays live on long files.
        YieldToUi();
    }
    return Ended::AtEnd;
}

bool CommandFileRunner::RunLine(const std::string& line, OutputFile* feedback) {
    // Without a port, a write line fails, which can stop the run.
    if (policy_.replyLines == ReplyLines::ReadsOnly && !IsReadLine(line))
        return port_ && port_->SendCmdString(line, true);
    const std::string reply = port_ ? port_->SendCmdStrResponce(line) : std::string();
    // Only a line that goes out as a read word is the device's to answer; one
    // that is no command word ("8G0000") is the file's fault.
    if (clsComPort::IsReadFrame(clsComPort::BuildFrame(line))) {
        ++readsSent_;
        readsAnswered_ += !reply.empty();
    }
    const bool writeFeedback = feedback && feedback->IsOpen();
    if (!reply.empty()) {
        // Only the first six characters of a reply are kept.
        const std::string word = reply.substr(0, 6);
        if (writeFeedback) feedback->WriteLine(word);
        sink_.reply(word);
    } else {
        if (writeFeedback) feedback->WriteLine(line + "  No response from device.");
        if (policy_.debug && port_)
            port_->LogMessage("No response from device on serial port " + policy_.portName + ":\r\n");
        sink_.noReply();
    }
    // A read line never counts as a failed write, answered or not.
    return true;
}

}  // namespace tavo
