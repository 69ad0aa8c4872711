// The bill on the counter: cart, discount, attached customer and parked bills.
import { addProduct, changeLineQuantity, removeCartLine } from './cart.js';
import { makeParkedBill, recalledBill } from './parkedBills.js';

export const emptyCustomerFields = {
  customer: null,
  customerPhone: '',
  customerName: '',
  suggestions: [],
  suggestionsOpen: false,
};

export const initialBill = {
  cart: [],
  billDiscount: '0',
  discountType: 'flat',
  ...emptyCustomerFields,
  parkedBills: [],
};

function cleared(bill) {
  return { ...initialBill, parkedBills: bill.parkedBills };
}

export function billReducer(bill, action) {
  switch (action.type) {
    case 'add':
      return { ...bill, cart: addProduct(bill.cart, action.product) };
    case 'changeQuantity':
      return { ...bill, cart: changeLineQuantity(bill.cart, action.productId, action.delta) };
    case 'remove':
      return { ...bill, cart: removeCartLine(bill.cart, action.productId) };
    case 'discount':
      return { ...bill, billDiscount: action.value };
    case 'discountType':
      return { ...bill, discountType: action.value };
    case 'customer':
      return { ...bill, ...action.fields };
    case 'clear':
      return cleared(bill);
    case 'park': {
      if (bill.cart.length === 0) return bill;
      // Ids are parking times; two parks within one millisecond still get distinct ids.
      const last = bill.parkedBills.at(-1);
      const nowMs = last && last.id >= action.nowMs ? last.id + 1 : action.nowMs;
      return { ...cleared(bill), parkedBills: [...bill.parkedBills, makeParkedBill(bill, nowMs)] };
    }
    case 'recall': {
      const parked = bill.parkedBills.find((p) => p.id === action.id);
      if (!parked || bill.cart.length > 0) return bill;
      return {
        ...bill,
        ...emptyCustomerFields,
        ...recalledBill(parked),
        parkedBills: bill.parkedBills.filter((p) => p.id !== action.id),
      };
    }
    default:
      throw new Error(`Unknown bill action ${action.type}`);
  }
}
