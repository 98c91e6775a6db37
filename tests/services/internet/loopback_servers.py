#!/usr/bin/env python3
"""Servers for the transfer and mail tests, on 127.0.0.1 only.

  loopback_servers.py http [--certificate FILE --key FILE]
  loopback_servers.py smtp --record FOLDER [--auth "LOGIN PLAIN"] [--password SECRET]
                           [--slow-data] [--fail-rcpt]
                           [--certificate FILE --key FILE [--starttls]]
      with a certificate the server speaks TLS from the start, or with --starttls offers
      STARTTLS (and AUTH only once the connection is encrypted).
  loopback_servers.py decode --record FOLDER
      reads FOLDER/message.eml with Python's own mail parser and writes what it finds:
      headers.txt (one "Name: decoded value" a line), text (the decoded text part) and
      attachments/<file name> for each attachment.

The first line written to standard output is the port the server listens on.
"""
import argparse
import base64
import os
import socket
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

REASONS = {200: "OK", 301: "Moved Permanently", 302: "Found", 403: "Forbidden",
           404: "Not Found", 500: "Internal Server Error"}


def pattern(size):
    """The bytes of a large answer: every position tells where it is."""
    block = bytes(range(251))
    whole, rest = divmod(size, len(block))
    return block * whole + block[:rest]


class HttpHandler(socketserver.StreamRequestHandler):
    def answer(self, status, body=b"", reason=None, length=True, headers=()):
        reason = REASONS.get(status, "") if reason is None else reason
        lines = ["HTTP/1.0 %d %s" % (status, reason) if reason else "HTTP/1.0 %d" % status]
        if length:
            lines.append("Content-Length: %d" % len(body))
        lines.extend(headers)
        self.wfile.write(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1") + body)

    def handle(self):
        try:
            self.serve()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass

    def serve(self):
        request_line = self.rfile.readline(65536).decode("latin-1").rstrip("\r\n")
        if not request_line:
            return
        headers = []
        content_length = 0
        while True:
            line = self.rfile.readline(65536).decode("latin-1").rstrip("\r\n")
            if not line:
                break
            headers.append(line)
            name, _, value = line.partition(":")
            if name.lower() == "content-length":
                content_length = int(value.strip())
        body = self.rfile.read(content_length) if content_length else b""
        method, target, _ = request_line.split(" ", 2)
        url = urllib.parse.urlsplit(target)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        size = int(query.get("size", "0"))
        path = url.path

        if path == "/hello":
            self.answer(200, b"Hello, world")
        elif path.startswith("/status/"):
            status = int(path[len("/status/"):])
            self.answer(status, b"status page", reason=query.get("reason"))
        elif path == "/redirect":
            self.answer(302, b"moved", headers=["Location: " + query["to"]])
        elif path == "/nolength":
            self.answer(200, pattern(size), length=False)
        elif path == "/large":
            self.answer(200, pattern(size))
        elif path == "/echo":
            dump = "\n".join([request_line] + headers).encode("latin-1") + b"\n\n" + body
            self.answer(200, dump)
        elif path == "/slow":
            # Headers at once, then the body in pieces with pauses between them.
            length = [] if query.get("length") == "no" else ["Content-Length: %d" % size]
            self.wfile.write(("HTTP/1.0 200 OK\r\n" + "".join(h + "\r\n" for h in length) +
                              "\r\n").encode("latin-1"))
            data = pattern(size)
            piece = int(query.get("piece", "1000"))
            for start in range(0, size, piece):
                self.wfile.write(data[start:start + piece])
                self.wfile.flush()
                time.sleep(int(query.get("pause", "50")) / 1000)
        elif path == "/stall":
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n12345")
            self.wfile.flush()
            time.sleep(30)
        elif path == "/silent":
            time.sleep(30)
        elif path == "/lying":
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n" + pattern(500))
        elif path == "/endless":
            self.wfile.write(b"HTTP/1.0 200 OK\r\n\r\n")
            block = pattern(65536)
            while True:
                self.wfile.write(block)
        elif path == "/hugeheaders":
            self.wfile.write(b"HTTP/1.0 200 OK\r\nX-Filler: " + b"x" * (4 << 20) +
                             b"\r\nContent-Length: 2\r\n\r\nok")
        else:
            self.answer(404, b"no such page")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve_http(arguments):
    server = Server(("127.0.0.1", 0), HttpHandler)
    if arguments.certificate:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(arguments.certificate, arguments.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


class SmtpHandler(socketserver.StreamRequestHandler):
    """Answers as a mail server would and writes down what it was told."""

    def say(self, line):
        self.wfile.write((line + "\r\n").encode("latin-1"))
        self.wfile.flush()

    def note(self, line):
        with open(os.path.join(self.server.record, "dialogue.txt"), "a") as dialogue:
            dialogue.write(line + "\n")

    def line(self):
        text = self.rfile.readline(65536).decode("latin-1").rstrip("\r\n")
        return text

    def handle(self):
        try:
            self.converse()
        except (BrokenPipeError, ConnectionResetError, OSError):
            pass

    def converse(self):
        options = self.server.options
        encrypted = options.certificate is not None and not options.starttls
        self.say("220 sink.test ESMTP ready")
        while True:
            command = self.line()
            if not command and self.rfile.closed:
                return
            verb = command.split(" ")[0].upper()
            self.note(command)
            if verb in ("EHLO", "HELO"):
                offers = []
                if options.starttls and not encrypted:
                    offers.append("STARTTLS")
                elif options.auth:
                    offers.append("AUTH " + options.auth)
                if verb == "HELO" or not offers:
                    self.say("250 sink.test")
                else:
                    self.say("250-sink.test")
                    for index, offer in enumerate(offers):
                        self.say(("250 " if index == len(offers) - 1 else "250-") + offer)
            elif verb == "STARTTLS" and options.starttls and not encrypted:
                self.say("220 Ready to start TLS")
                self.connection = self.server.tls.wrap_socket(self.connection, server_side=True)
                self.rfile = self.connection.makefile("rb")
                self.wfile = self.connection.makefile("wb", buffering=0)
                encrypted = True
                self.note("ENCRYPTED")
            elif verb == "AUTH":
                self.authenticate(command)
            elif verb in ("MAIL", "RCPT"):
                if verb == "RCPT" and options.fail_rcpt:
                    self.say("550 No such user here")
                else:
                    self.say("250 OK")
            elif verb == "DATA":
                self.say("354 End data with <CR><LF>.<CR><LF>")
                self.receive_data()
                self.say("250 OK queued")
            elif verb == "QUIT":
                self.say("221 Bye")
                return
            elif verb == "":
                return
            else:
                self.say("250 OK")

    def authenticate(self, command):
        words = command.split(" ")
        mechanism = words[1].upper()
        if mechanism == "LOGIN":
            if len(words) > 2:
                user = base64.b64decode(words[2]).decode("latin-1")
            else:
                self.say("334 VXNlcm5hbWU6")
                user = base64.b64decode(self.line()).decode("latin-1")
            self.say("334 UGFzc3dvcmQ6")
            password = base64.b64decode(self.line()).decode("latin-1")
        elif mechanism == "PLAIN":
            if len(words) > 2:
                answer = words[2]
            else:
                self.say("334 ")
                answer = self.line()
            _, user, password = base64.b64decode(answer).decode("latin-1").split("\0")
        else:
            self.say("504 Unrecognized authentication type")
            return
        self.note("LOGGED IN AS %s WITH %s USING %s" % (user, password, mechanism))
        if password == self.server.options.password:
            self.say("235 Authentication successful")
        else:
            self.say("535 Authentication failed")

    def receive_data(self):
        data = bytearray()
        while True:
            if self.server.options.slow_data:
                time.sleep(0.01)
            line = self.rfile.readline(1 << 20)
            if not line:
                break
            if line == b".\r\n":
                break
            if line.startswith(b".."):
                line = line[1:]
            data += line
        with open(os.path.join(self.server.record, "message.eml"), "wb") as message:
            message.write(bytes(data))


def serve_smtp(arguments):
    server = Server(("127.0.0.1", 0), SmtpHandler)
    server.record = arguments.record
    server.options = arguments
    if arguments.certificate:
        server.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        server.tls.load_cert_chain(arguments.certificate, arguments.key)
        if not arguments.starttls:
            server.socket = server.tls.wrap_socket(server.socket, server_side=True)
    if arguments.slow_data:
        # A small window keeps the client's upload waiting for the slow reader.
        server.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    print(server.server_address[1], flush=True)
    server.serve_forever()


def decode(arguments):
    import email
    import email.header
    import email.policy
    with open(os.path.join(arguments.record, "message.eml"), "rb") as source:
        message = email.message_from_binary_file(source, policy=email.policy.compat32)
    with open(os.path.join(arguments.record, "headers.txt"), "w", encoding="utf-8") as headers:
        for name in ("From", "To", "Cc", "Subject", "Message-ID", "MIME-Version", "X-Priority"):
            if message[name] is not None:
                value = str(email.header.make_header(email.header.decode_header(message[name])))
                headers.write("%s: %s\n" % (name, value))
        for part in message.walk():
            if part.is_multipart():
                continue
            name = part.get_filename()
            payload = part.get_payload(decode=True)
            if name is None:
                headers.write("Text-Type: %s; %s\n" % (part.get_content_type(),
                                                        part.get_content_charset()))
                with open(os.path.join(arguments.record, "text"), "wb") as text:
                    text.write(payload)
            else:
                folder = os.path.join(arguments.record, "attachments")
                os.makedirs(folder, exist_ok=True)
                with open(os.path.join(folder, name), "wb") as attachment:
                    attachment.write(payload)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["http", "smtp", "decode"])
    parser.add_argument("--certificate")
    parser.add_argument("--key")
    parser.add_argument("--record")
    parser.add_argument("--auth", default="")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--slow-data", action="store_true")
    parser.add_argument("--fail-rcpt", action="store_true")
    parser.add_argument("--starttls", action="store_true")
    arguments = parser.parse_args()
    threading.current_thread().name = arguments.kind
    {"http": serve_http, "smtp": serve_smtp, "decode": decode}[arguments.kind](arguments)


if __name__ == "__main__":
    sys.exit(main())
