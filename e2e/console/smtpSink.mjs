// A minimal SMTP server on loopback that accepts every message and keeps it, for the test mail.
import net from 'node:net';

// {port, messages: [{from, to: [...], data}], nextMessage(), close()}
export function startSmtpSink() {
  const messages = [];
  const waiting = [];
  const server = net.createServer((socket) => {
    socket.setEncoding('utf8');
    let buffer = '';
    let message = { from: '', to: [], data: '' };
    let inData = false;
    const say = (line) => socket.write(`${line}\r\n`);
    say('220 sink.test ESMTP ready');
    socket.on('data', (chunk) => {
      buffer += chunk;
      let end;
      while ((end = buffer.indexOf('\r\n')) >= 0) {
        const line = buffer.slice(0, end);
        buffer = buffer.slice(end + 2);
        if (inData) {
          if (line === '.') {
            inData = false;
            messages.push(message);
            waiting.splice(0).forEach((resolve) => resolve(message));
            message = { from: '', to: [], data: '' };
            say('250 OK: queued');
          } else {
            message.data += `${line.startsWith('..') ? line.slice(1) : line}\n`;
          }
          continue;
        }
        const verb = line.slice(0, 4).toUpperCase();
        if (verb === 'EHLO') {
          socket.write('250-sink.test\r\n250 8BITMIME\r\n');
        } else if (verb === 'HELO') say('250 sink.test');
        else if (verb === 'MAIL') {
          message.from = line.slice(10).trim();
          say('250 OK');
        } else if (verb === 'RCPT') {
          message.to.push(line.slice(8).trim());
          say('250 OK');
        } else if (verb === 'DATA') {
          inData = true;
          say('354 End data with <CR><LF>.<CR><LF>');
        } else if (verb === 'QUIT') {
          say('221 Bye');
          socket.end();
        } else if (verb === 'RSET' || verb === 'NOOP') say('250 OK');
        else say('502 Command not implemented');
      }
    });
    socket.on('error', () => {});
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () =>
      resolve({
        port: server.address().port,
        messages,
        // The first message, once it has arrived.
        nextMessage: () =>
          messages.length ? Promise.resolve(messages[0]) : new Promise((r) => waiting.push(r)),
        close: () => new Promise((done) => server.close(done)),
      }),
    );
  });
}
