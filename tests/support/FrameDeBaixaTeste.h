#pragma once
#include "cashdesk/telas/frameBaixaPAI.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace testsupport {

// A settlement frame over the open (and paid) cntFatura rows of one contract, read with plain SQL; it
// records the steps a settlement calls. Columns of the open list: reference, value, due date, interest
// and fine (sub-items 2 and 3, as the cemetery pages read them).
class TFrameDeBaixaTeste : public cashdesk::TframeBaixaPAI {
    Q_OBJECT
public:
    explicit TFrameDeBaixaTeste(QWidget *parent = nullptr);

    void LimpaTela() override;
    void ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor) override;
    void MontaFaturasAbertas(int ID) override;
    void MontaFaturasPagas(int ID) override;

    void InicioDoProcessoDeBaixa() override;
    bool PreBaixa(int idFatura, const QDateTime &dtPago, QString &Erro) override;
    bool PosBaixa(int idFatura, const QDateTime &dtPago, QString &Erro) override;
    void PosCommit(int idFatura) override;
    void Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia, const QDate &dtVencimento,
                    const QDateTime &DataPgto) override;
    void FinalDoProcessoDeBaixa() override;

    // The steps called, in order: "Inicio", "PreBaixa <id>", "PosBaixa <id>", "PosCommit <id>",
    // "Autenticar <id> <value>", "Final".
    QStringList passos;
    // When set, PreBaixa answers through it (false stops that invoice with Erro).
    std::function<bool(int idFatura, QString &Erro)> preBaixa;

    // The open row of a reference, null when absent.
    QTreeWidgetItem *Linha(const QString &referencia) const;
};

// A host without the screen: the controls a frame reaches and a count of LimpaTela.
class THostDeBaixaTeste : public QWidget, public cashdesk::THostDaBaixa {
public:
    explicit THostDeBaixaTeste(QWidget *parent = nullptr);
    TFloatEdt *edtValor() override { return m_valor; }
    TFloatEdt *edtRecebido() override { return m_recebido; }
    QPushButton *btnBaixar() override { return m_baixar; }
    QCheckBox *chbRegistrarDocumentos() override { return m_documentos; }
    void LimpaTela() override { ++limpezas; }
    int limpezas = 0;
private:
    TFloatEdt *m_valor, *m_recebido;
    QPushButton *m_baixar;
    QCheckBox *m_documentos;
};

// Clicks the check box of a row of a list, as the cashier does with the mouse (the list must be shown).
void ClicaNaMarca(QTreeWidget *lista, int linha);
// Makes a row current and presses the space bar in the list.
void EspacoNaLinha(QTreeWidget *lista, int linha);

} // namespace testsupport
