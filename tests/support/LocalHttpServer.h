// A small HTTP/1.1 server on 127.0.0.1 for the tests and the benchmark: an
// ephemeral port, one thread per connection, keep-alive, and handlers that
// can also misbehave on purpose (garbage, dropped connections, endless or
// stalled bodies, no answer at all). Nothing but the loopback is touched.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct LocalHttpRequest {
    std::string method, path, body;
    std::map<std::string, std::string> headers;  // names as sent
};

struct LocalHttpResponse {
    enum Mode { NORMAL, GARBAGE, DROP, SILENT, ENDLESS, STALL_BODY };
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    Mode mode = NORMAL;
};

class LocalHttpServer {
public:
    using Handler = std::function<LocalHttpResponse(const LocalHttpRequest&)>;

    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener_, 128);
        socklen_t n = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (int fd : open_) shutdown(fd, SHUT_RDWR);
            workers.swap(workers_);
        }
        for (std::thread& t : workers) t.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Requests() const { return requests_.load(); }

private:
    void AcceptLoop() {
        while (!stop_) {
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) {
                if (stop_) return;
                continue;
            }
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::lock_guard<std::mutex> lock(mutex_);
            open_.push_back(fd);
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Waits up to a tenth of a second at a time so that the server stops
    // promptly; false when the peer closed or the server stops.
    bool ReadMore(int fd, std::string* in) {
        char chunk[16384];
        for (;;) {
            if (stop_) return false;
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, 100);
            if (r == 0) continue;
            if (r < 0) return false;
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            in->append(chunk, static_cast<size_t>(n));
            return true;
        }
    }
    bool Send(int fd, const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    void Wait() {
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    void Serve(int fd) {
        std::string in;
        while (!stop_) {
            size_t end;
            while ((end = in.find("\r\n\r\n")) == std::string::npos)
                if (!ReadMore(fd, &in)) return Close(fd);
            LocalHttpRequest q;
            const std::string head = in.substr(0, end);
            in.erase(0, end + 4);
            size_t line = head.find("\r\n");
            const std::string first = head.substr(0, line);
            const size_t s1 = first.find(' '), s2 = first.find(' ', s1 + 1);
            q.method = first.substr(0, s1);
            q.path = first.substr(s1 + 1, s2 - s1 - 1);
            size_t length = 0;
            while (line != std::string::npos) {
                const size_t next = head.find("\r\n", line + 2);
                const std::string h = head.substr(line + 2, next == std::string::npos ? std::string::npos : next - line - 2);
                const size_t colon = h.find(':');
                if (colon != std::string::npos) {
                    std::string value = h.substr(colon + 1);
                    while (!value.empty() && value[0] == ' ') value.erase(0, 1);
                    q.headers[h.substr(0, colon)] = value;
                    if (strcasecmp(h.substr(0, colon).c_str(), "Content-Length") == 0) length = std::stoul(value);
                }
                line = next;
            }
            while (in.size() < length)
                if (!ReadMore(fd, &in)) return Close(fd);
            q.body = in.substr(0, length);
            in.erase(0, length);
            ++requests_;
            const LocalHttpResponse r = handler_(q);
            if (r.mode == LocalHttpResponse::DROP) return Close(fd);
            if (r.mode == LocalHttpResponse::SILENT) {
                Wait();
                return Close(fd);
            }
            if (r.mode == LocalHttpResponse::GARBAGE) {
                Send(fd, "\x01\x02 this is not HTTP at all \xff\xfe\r\n\r\n");
                return Close(fd);
            }
            std::string out = "HTTP/1.1 " + std::to_string(r.status) + " Status\r\n";
            for (const auto& [k, v] : r.headers) out += k + ": " + v + "\r\n";
            if (r.mode == LocalHttpResponse::ENDLESS || r.mode == LocalHttpResponse::STALL_BODY) {
                out += "Content-Type: text/plain\r\n\r\n" + r.body;
                if (!Send(fd, out)) return Close(fd);
                if (r.mode == LocalHttpResponse::STALL_BODY) {
                    Wait();
                    return Close(fd);
                }
                const std::string block(65536, 'x');
                while (!stop_ && Send(fd, block)) {}
                return Close(fd);
            }
            out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n" + r.body;
            if (!Send(fd, out)) return Close(fd);
        }
        Close(fd);
    }
    void Close(int fd) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 0; i < open_.size(); ++i)
            if (open_[i] == fd) open_.erase(open_.begin() + static_cast<long>(i));
        close(fd);
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<int> open_;
    std::vector<std::thread> workers_;
};
