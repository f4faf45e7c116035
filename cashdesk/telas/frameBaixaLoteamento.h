#pragma once
#include "cashdesk/baixa/BaixaLoteamento.h"
#include "cashdesk/telas/frameBaixaExternaPAI.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;

namespace cashdesk {

// The instalments of the land-lot contracts (page 11 of the settlement screen): each overdue one with
// its fine, interest, IGPM and expenses, which the cashier may remove; settled by the frame's own process.
class TframeBaixaLoteamento : public TframeBaixaExternaPAI {
    Q_OBJECT
public:
    explicit TframeBaixaLoteamento(QWidget *parent = nullptr);
    ~TframeBaixaLoteamento() override;

    // Columns of the open list: reference, then the sub-items below (the last one is not shown).
    enum SubItem { siValor = 0, siVencimento = 1, siParcela = 2, siMulta = 3, siJuros = 4, siIGPM = 5, siDespesas = 6,
                   siEncargos = 7 };

    QLabel *lblCdContrato, *lblDtContrato, *lblNmCliente, *lblCdCPF, *lblCdRG;
    QLabel *lblNmAgencia, *lblDtAdesao, *lblCdCPF2, *lblCdRG2, *lblCdTelefones, *lblDtNascimento, *lblEndereco;
    QMenu *popOpcoesLoteamento;
    QAction *actEditarMultaJuros, *actRemoverMulta, *actRemoverJuros, *actRemoverIGPM, *actRemoverDespesas, *actRemoverTudo;

    void LimpaTela() override;
    void ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor) override;
    void MontaDadosPrincipais(int ID) override;
    void MontaFaturasAbertas(int ID) override;
    void MontaFaturasPagas(int ID) override;
    void Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia, const QDate &dtVencimento,
                    const QDateTime &DataPgto) override;

    void ProcessoDeBaixaLoteamento(int QtdSel, util::Dinheiro Desconto, bool RegistraDocumento);
    void ProcessoDaTela(int QtdSel) override;
    // The host's total from the ticked rows (value and the four charges); focus to the amount received.
    void RecalculaValores();
    // "Editar Multa / Juros": lowers the four charges of the current row, then recomputes.
    void EditarMultaJuros();
    // Zeroes the given charge columns of every ticked row, then recomputes.
    void RemoveEncargos(const QList<int> &subItens);

    // The ticked rows as the settlement takes them.
    QList<ParcelaLoteamento> ParcelasMarcadas() const;

private:
    std::unique_ptr<TProcessoDeBaixaLoteamento> m_processo;
    int m_idProcesso = 0;
    QString m_nmCliente;
};

} // namespace cashdesk
