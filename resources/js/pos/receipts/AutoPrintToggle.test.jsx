import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import AutoPrintToggle from './AutoPrintToggle.jsx';

describe('AutoPrintToggle', () => {
  it.each([
    [false, true],
    [true, false],
  ])('a switch found by its label: %s turns to %s', (checked, next) => {
    const onChange = vi.fn();
    render(<AutoPrintToggle checked={checked} onChange={onChange} />);
    const toggle = screen.getByRole('switch', {
      name: 'Print the receipt automatically after each sale',
    });
    expect(toggle).toHaveAccessibleDescription(/without a print dialog/);
    fireEvent.click(toggle);
    expect(onChange).toHaveBeenCalledWith(next);
  });
});
