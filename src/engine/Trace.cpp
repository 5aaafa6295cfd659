/*
 * Turns each event into one JSON line in a reused buffer, then sends it to the open file or to the
 * capture string. Open and CaptureToString both call Close first, so at most one of the two sinks
 * is set. Floats take their own path through AppendNumber, while other values are left to the JSON
 * library's dump. The first failure is kept in error_ and ends output to the file.
 */
#include "engine/Trace.h"

#include "engine/Time.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// The cast to float and back tells which form is exact: the double held by 0.1f survives it and is
// written as 0.1, while the double 0.1 does not and goes through the double overload. JSON has no
// NaN or infinity, so those become null.
void AppendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[64];
    std::to_chars_result r;
    const float f = static_cast<float>(v);
    if (static_cast<double>(f) == v) r = std::to_chars(buf, buf + sizeof buf, f);
    else r = std::to_chars(buf, buf + sizeof buf, v);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    out += text;
    // Keep it a JSON float, as the writer meant it: 1.0f is "1.0", not "1".
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Walks objects and arrays itself only so that nested floats reach AppendNumber. The replace
// handler swaps invalid UTF-8 for a replacement character, where the default would throw.
void AppendJson(std::string& out, const Trace::Json& j) {
    using T = Trace::Json::value_t;
    switch (j.type()) {
    case T::object: {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ',';
            first = false;
            out += Trace::Json(it.key()).dump(-1, ' ', false, Trace::Json::error_handler_t::replace);
            out += ':';
            AppendJson(out, it.value());
        }
        out += '}';
        break;
    }
    case T::array: {
        out += '[';
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (i) out += ',';
            AppendJson(out, j[i]);
        }
        out += ']';
        break;
    }
    case T::number_float:
        AppendNumber(out, j.get<double>());
        break;
    default:
        out += j.dump(-1, ' ', false, Trace::Json::error_handler_t::replace);
        break;
    }
}

}  // namespace

Trace::~Trace() { Close(); }

bool Trace::Open(const std::string& path, std::string& error) {
    // Close comes before path_ changes, so a failure to close the old file names the old path.
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot open trace file " + path;
        return false;
    }
    path_ = path;
    error_.clear();
    return true;
}

void Trace::Fail(int err) {
    // Only the first failure is kept, since it is the cause of what follows.
    if (error_.empty()) error_ = "writing the trace " + path_ + " failed: " + std::strerror(err);
}

void Trace::CaptureToString(std::string* out) {
    Close();
    capture_ = out;
}

void Trace::Close() {
    // fclose writes out what is still buffered, so a full disk can show up here.
    if (file_ && std::fclose(file_) != 0) Fail(errno);
    file_ = nullptr;
    capture_ = nullptr;
}

Trace::Json Trace::Vec(float x, float y, float z) { return Json::array({x, y, z}); }

void Trace::Emit(std::string_view ev) { Emit(ev, Json::object()); }

void Trace::Emit(std::string_view ev, Json fields) {
    if (!enabled()) return;
    line_.clear();
    line_ += "{\"frame\":";
    // Without a clock both frame and time are written as zero.
    line_ += std::to_string(time_ ? time_->frameCount : 0);
    line_ += ",\"t\":";
    AppendNumber(line_, time_ ? time_->time : 0.0);
    line_ += ",\"ev\":";
    line_ += Json(std::string(ev)).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            line_ += ',';
            line_ += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
            line_ += ':';
            AppendJson(line_, it.value());
        }
    }
    line_ += "}\n";
    if (file_) {
        // Flushing after each event hands the line to the system at once, so it outlives a crash
        // of the program.
        if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size() || std::fflush(file_) != 0) {
            Fail(errno);
            std::fclose(file_);  // what follows would fail too; the runner stops on failed()
            file_ = nullptr;
        }
    }
    if (capture_) capture_->append(line_);
}

}  // namespace engine
