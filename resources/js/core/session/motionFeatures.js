// The animation features of the sign-in card, in a module of their own so the first screen
// renders without waiting for them; the card animates once they have loaded.
export { domAnimation as default } from 'framer-motion';
