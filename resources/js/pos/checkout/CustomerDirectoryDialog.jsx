// Choose a customer from the directory, or register a new one, and attach it to the bill.
import { useState } from 'react';
import Modal from '../../core/layouts/Modal.jsx';
import { findCustomerById } from './customerAttachment.js';
import { registerCustomer, registrationErrorMessage } from './registerCustomer.js';

export default function CustomerDirectoryDialog({
  open,
  customers,
  currency,
  onPick,
  onRegistered,
  onClose,
}) {
  const [name, setName] = useState('');
  const [phone, setPhone] = useState('');
  const [saving, setSaving] = useState(false);
  if (!open) return null;

  const onChoose = (event) => {
    const customer = findCustomerById(customers, event.target.value);
    if (customer) onPick(customer);
  };

  const onSubmit = async (event) => {
    event.preventDefault();
    if (!name || !phone || saving) return;
    setSaving(true);
    try {
      onRegistered(await registerCustomer(name, phone));
      setName('');
      setPhone('');
    } catch (error) {
      window.alert(registrationErrorMessage(error));
    } finally {
      setSaving(false);
    }
  };

  return (
    <Modal labelledBy="pos-directory-title">
      <div className="border-b border-slate-200 px-5 py-3">
        <h2 id="pos-directory-title" className="text-lg font-bold text-slate-800">
          Select / Add Customer
        </h2>
      </div>
      <div className="space-y-4 px-5 py-4">
        <div>
          <label
            htmlFor="pos-directory-select"
            className="mb-1 block text-sm font-semibold text-slate-700"
          >
            Search Existing Customer:
          </label>
          <select
            id="pos-directory-select"
            value=""
            onChange={onChoose}
            className="w-full rounded-lg border border-slate-300 bg-white px-2 py-2 text-sm"
          >
            <option value="">-- Choose from Directory --</option>
            {customers.map((customer) => (
              <option key={String(customer.id)} value={String(customer.id)}>
                {`${customer.name} (${customer.phone ?? ''}) - Due: ${currency} ${Number(customer.total_due || 0).toFixed(2)}`}
              </option>
            ))}
          </select>
        </div>
        <p className="text-center text-xs font-bold uppercase text-slate-400">
          OR Register New Customer
        </p>
        <form onSubmit={onSubmit} className="space-y-3">
          <div>
            <label
              htmlFor="pos-new-customer-name"
              className="mb-1 block text-sm font-semibold text-slate-700"
            >
              Customer Full Name:
            </label>
            <input
              id="pos-new-customer-name"
              required
              value={name}
              placeholder="e.g. Asha Verma"
              onChange={(event) => setName(event.target.value)}
              className="w-full rounded-lg border border-slate-300 px-3 py-2 text-sm"
            />
          </div>
          <div>
            <label
              htmlFor="pos-new-customer-phone"
              className="mb-1 block text-sm font-semibold text-slate-700"
            >
              Phone Number (Required for WhatsApp):
            </label>
            <input
              id="pos-new-customer-phone"
              type="tel"
              required
              value={phone}
              placeholder="e.g. 9876543210"
              onChange={(event) => setPhone(event.target.value)}
              className="w-full rounded-lg border border-slate-300 px-3 py-2 text-sm"
            />
          </div>
          <div className="flex justify-end gap-2 pt-1">
            <button
              type="button"
              onClick={onClose}
              className="rounded-lg border border-slate-300 px-4 py-2 text-sm font-semibold text-slate-700 hover:bg-slate-50"
            >
              Cancel
            </button>
            <button
              type="submit"
              disabled={saving}
              className="rounded-lg bg-indigo-600 px-4 py-2 text-sm font-bold text-white hover:bg-indigo-700 disabled:opacity-60"
            >
              Save &amp; Attach to Bill
            </button>
          </div>
        </form>
      </div>
    </Modal>
  );
}
