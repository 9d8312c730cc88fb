#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "Packages/M3U8Handler/Readers/M3U8BufferedReader.h"
#include "Core/Url/Url.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"

namespace zuvo {

/// Picks the line source for a kind of input.
class M3U8ReaderBuilder {
public:
    class ReaderType : public TaggedUnion<ReaderType> {
    public:
        /// The whole playlist text.
        struct String {
            std::string value;
            friend bool operator==(const String&, const String&) = default;
        };
        /// A file-system path.
        struct File {
            std::string path;
            friend bool operator==(const File&, const File&) = default;
        };

        /// A document to fetch.
        struct Http {
            Url url;
            friend bool operator==(const Http&, const Http&) = default;
        };

        static ReaderType string(std::string value) { return ReaderType(String{std::move(value)}); }
        static ReaderType file(std::string path) { return ReaderType(File{std::move(path)}); }
        static ReaderType http(Url url) { return ReaderType(Http{std::move(url)}); }

        friend bool operator==(const ReaderType& a, const ReaderType& b) { return a.cases_ == b.cases_; }

    private:
        using Storage = std::variant<String, File, Http>;
        explicit ReaderType(Storage storage) : cases_(std::move(storage)) {}
        static constexpr std::string_view caseNames[] = {"string", "file", "http"};
        friend TaggedUnion<ReaderType>;
        Storage cases_;
    };

    /// The process-wide builder, made on first use.
    static M3U8ReaderBuilder& shared();

    /// The source for `type`; never fails (a file that cannot be opened gives a source that is
    /// at its end at once).
    std::shared_ptr<M3U8BufferedReader> createReader(ReaderType type) const;
};

}  // namespace zuvo
