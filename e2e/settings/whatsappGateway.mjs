// A WhatsApp gateway stand-in on a loopback port for the end-to-end tests and the screenshots:
// it records every message vesk-cloud posts and answers with the status it is set to.
import http from 'node:http';
import { cloudCall } from '../session/fixtures.mjs';

export async function startGateway() {
  const gateway = { received: [], status: 200, answer: { sent: true } };
  const server = http.createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      gateway.received.push({
        path: req.url,
        authorization: req.headers.authorization,
        body: JSON.parse(body),
      });
      res.writeHead(gateway.status, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify(gateway.answer));
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  gateway.url = `http://127.0.0.1:${server.address().port}/send`;
  gateway.close = () => new Promise((resolve) => server.close(resolve));
  return gateway;
}

// Records a paid sale of one product to a customer with a phone, as a terminal sends it.
export async function sellToCustomer(stack, owner, product, invoice) {
  const answer = await cloudCall(stack, 'POST', '/v1/vendor/pos/checkout', {
    token: owner.token,
    body: {
      inv_id: invoice,
      offline_id: invoice,
      items: [
        {
          product_id: product.id,
          name: product.name,
          price: product.price,
          quantity: 1,
          unit: 'Pcs',
          tax_percent: 0,
          discount: 0,
          total: product.price,
        },
      ],
      bill_amount: product.price,
      discount: 0,
      amount: product.price,
      paid: product.price,
      due: 0,
      payment_method: 'Cash',
      customer_name: 'Ravi Patil',
      customer_phone: '+91 98765-43210',
    },
  });
  if (answer.status >= 300) throw new Error(`sale refused: ${JSON.stringify(answer.body)}`);
  return answer.body.order;
}
