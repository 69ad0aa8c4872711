// Customer attachment operations of the bill panel, over the bill reducer.
import { useMemo } from 'react';
import { attachByName, attachByPhone } from '../checkout/customerAttachment.js';
import { emptyCustomerFields } from './billReducer.js';

export function useCustomerFields(bill, customers, dispatch) {
  return useMemo(() => {
    const set = (fields) => dispatch({ type: 'customer', fields });
    return {
      onPhoneChange(text) {
        const next = attachByPhone(customers, text, bill.customer, bill.customerName);
        set({
          customerPhone: text,
          customer: next.customer,
          suggestions: next.suggestions,
          suggestionsOpen: next.suggestions.length > 0,
          ...(next.customerName !== undefined && { customerName: next.customerName }),
        });
      },
      onNameChange(text) {
        set({
          customerName: text,
          customer: attachByName(text, bill.customer, bill.customerPhone),
        });
      },
      onPhoneFocus() {
        if (bill.suggestions.length > 0) set({ suggestionsOpen: true });
      },
      onPickSuggestion(customer) {
        set({
          customer,
          customerPhone: customer.phone ?? '',
          customerName: customer.name ?? '',
          suggestionsOpen: false,
        });
      },
      onClear() {
        set(emptyCustomerFields);
      },
      closeSuggestions() {
        set({ suggestionsOpen: false });
      },
      attach(customer, fillInputs) {
        set({
          customer,
          ...(fillInputs && {
            customerPhone: customer.phone ?? '',
            customerName: customer.name ?? '',
          }),
        });
      },
    };
  }, [bill.customer, bill.customerName, bill.customerPhone, bill.suggestions, customers, dispatch]);
}
