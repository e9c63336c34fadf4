// The asset-pack service on one object with a REST client, a recording transport for the pack
// list, a downloader the test completes by hand, and a cache folder in the test's directory.
#pragma once

#include <gtest/gtest.h>

#include <zip.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>

#include "backend/HttpController.h"
#include "engine/assets/PackArchive.h"
#include "engine/assets/PackDownloader.h"
#include "engine/assets/PackWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/image/Texture.h"
#include "engine/net/FakeHttpTransport.h"
#include "support/EngineFixture.h"
#include "table/DlcManager.h"
#include "table/DlcTableManager.h"

namespace zavik::test {

// Completes downloads only when told, writing the bytes it is given into the target file.
class ManualDownloader final : public engine::PackDownloader {
public:
    // Keeps a whole Start call, both callbacks included, so the download stays open until the test
    // calls Finish or Fail.
    struct Job {
        engine::PackDownloadRequest request;
        Progress progress;
        Done done;
    };
    void Start(engine::PackDownloadRequest request, Progress progress, Done done) override {
        // The address is copied before the request is moved into the job on the next statement. In
        // the other order it would be read from a moved-from string.
        started.push_back(request.Url);
        jobs.push_back({std::move(request), std::move(progress), std::move(done)});
    }
    // Completes the oldest pending job as a success and returns false when none is pending. The
    // job leaves the queue before its callback runs, because that callback may call Start at once
    // for the next pack and push a new job.
    bool Finish(const std::string& bytes) {
        if (jobs.empty()) return false;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the done callback lets the service read it.
        std::ofstream(job.request.Target, std::ios::binary) << bytes;
        // One report at half of the bytes given, against the size the request expects. Nothing
        // reports the full size, so a finished fraction must come from completion.
        if (job.progress) job.progress(bytes.size() / 2, job.request.ExpectedSize);
        job.done(true, {});
        return true;
    }
    // Ends the oldest job as a connection error, with no file written and no progress reported.
    bool Fail() {
        if (jobs.empty()) return false;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        job.done(false, "connection refused");
        return true;
    }
    // Grows with each Start and is not shortened by completion, so it also counts retries. Tests
    // that reuse the downloader clear it themselves.
    std::vector<std::string> started;
    std::deque<Job> jobs;
};

// A small valid table pack: one 8 x 8 image and one layer.
inline std::string TablePackBytes(const std::string& codename = "table_test") {
    auto t = engine::Texture::Create(8, 8);
    t->Fill(0x208040ff);
    engine::PackWriter w;
    // The code name is pasted in without JSON escaping, so it must not hold quotes or backslashes.
    w.Add("skin.json", R"({"format":1,"kind":"table","codename":")" + codename +
                           R"(","sprites":[{"name":"felt","image":"felt.png","rect":[0,0,8,8]}],)"
                           R"("layers":[{"name":"felt","sprite":"felt","position":[0,0],"size":[750,1334]}]})");
    w.Add("felt.png", engine::PackWriter::EncodePng(*t));
    return w.Finish().value();
}

// A zip made entry by entry with libzip, to hold what our writer never would.
struct RawZip {
    struct Entry {
        std::string name;
        std::string bytes;
        // When set, the entry is marked as a symbolic link and its bytes are the link's target.
        bool symlink = false;
    };
    static std::string Make(const std::vector<Entry>& entries) {
        zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, nullptr);
        // Closing the archive gives up its reference to the source. This extra one keeps the
        // buffer alive so that it can be read back, and the final free drops it.
        zip_source_keep(target);
        zip_t* z = zip_open_from_source(target, ZIP_TRUNCATE, nullptr);
        for (const Entry& e : entries) {
            // The last argument 0 leaves the bytes with the caller. libzip reads them only at
            // zip_close, so the entries must live until then.
            zip_source_t* s = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
            zip_int64_t i = zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_RAW);
            // The upper 16 bits of the attributes hold the Unix mode: 0120000 marks a symbolic
            // link and 0777 is its permissions.
            if (e.symlink) zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
        }
        // The archive is written into the buffer here, so its size can be asked for only
        // afterwards.
        zip_close(z);
        zip_stat_t st;
        zip_source_stat(target, &st);
        zip_source_open(target);
        std::string out(st.size, '\0');
        zip_source_read(target, out.data(), out.size());
        zip_source_close(target);
        zip_source_free(target);
        return out;
    }
};

inline std::string PackListJson(const std::vector<std::tuple<std::string, bool, std::string>>& packs,
                                const std::string& host = "http://127.0.0.1:1/") {
    // Each pack: id, essential, bytes ("" for a pack without an Android build).
    std::string out = R"({"data":[)";
    bool first = true;
    for (const auto& [id, essential, bytes] : packs) {
        if (!first) out += ",";
        first = false;
        out += R"({"id":")" + id + R"(","essential":)" + (essential ? "true" : "false") + R"(,"platforms":[)";
        if (!bytes.empty())
            out += R"({"name":"Android","uri":")" + host + "p" + id + R"(.zip","version":"3","crc":")" +
                   std::to_string(engine::Crc32(bytes)) + R"(","size":")" + std::to_string(bytes.size()) + R"("})";
        else
            out += R"({"name":"iOS","uri":"https://example.org/x.zip","version":"1","crc":"1","size":"1"})";
        out += "]}";
    }
    return out + "]}";
}

class DlcFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        object = engine::GameObject::Create("services");
        http = object->AddComponent<HttpController>();
        HttpControllerArgs args;
        args.Host = "http://127.0.0.1:1/";
        http->Init(args);
        // The transport has to be in place before the service starts, so that the list request is
        // recorded and can be answered.
        http->SetTransport(transport);
        dlc = object->AddComponent<DlcManager>();
        dlc->SetHttp(http);
        dlc->SetDownloader(downloader);
        // Init is left to the test, which can then add other components first or leave the list
        // unanswered.
        dlc->SetCacheDir(TempDir() / "cache" / "dlc");
    }

    // Starts the service and answers its list request.
    void StartWithList(const std::string& listJson) {
        dlc->Init();
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(transport->Respond(200, listJson));
    }

    std::shared_ptr<engine::FakeHttpTransport> transport = std::make_shared<engine::FakeHttpTransport>();
    std::shared_ptr<ManualDownloader> downloader = std::make_shared<ManualDownloader>();
    engine::GameObject* object = nullptr;
    HttpController* http = nullptr;
    // Not owning: a test that destroys the component must not use this pointer afterwards.
    DlcManager* dlc = nullptr;
    // Built with the fixture, before SetUp, so it also captures what the set-up logs.
    engine::test::LogCapture logs;
};

}  // namespace zavik::test
