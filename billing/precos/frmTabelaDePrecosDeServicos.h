#pragma once
#include "core/frmSimples.h"
#include "billing/precos/TabelaDePrecos.h"

#include <QHash>
#include <functional>

class TIntegerEdt;

// The read-only price list of the plans the user may sell, with the plans' attached documents, the
// export to a styled workbook and the fee simulation by family size (its panel hidden).
class TfrmTabelaDePrecosDeServicos : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmTabelaDePrecosDeServicos(QWidget *parent = nullptr);
    ~TfrmTabelaDePrecosDeServicos() override;

    QComboBox *cbbVevevServico;
    QRadioButton *rgComercializado[3];     // "Todos", "Sim", "Não"
    QRadioButton *rgValor[3];              // "Atual", "Novo", "Antigo"
    QTreeWidget *lsvServicos;
    QWidget *Panel1;
    TIntegerEdt *edtQtDependentes, *edtQtDepAdicionais;
    QTreeWidget *lsvSimulacao;
    QPushButton *btnAdicionarServico, *btnRemoverServico, *btnAtualizar;
    QLabel *lblVlAdesao, *lblVlMensalidade;
    QPushButton *btnVisualizarAnexo, *btnBaixarAnexo, *btnEnviarParaExcel;

    // The file the attachment is saved to ("Salvar arquivo"); empty when cancelled. Tests replace it.
    std::function<QString(const QString &proposta)> EscolheArquivoDestino;

    // The price mode chosen in "Valor do Serviço".
    billing::TTipoValorServico TipoValor() const;

public slots:
    void MontaLista();
    void lsvServicosSelectItem();
    void btnAdicionarServicoClick();
    void btnRemoverServicoClick();
    void btnAtualizarClick();
    void btnVisualizarAnexoClick();
    void btnBaixarAnexoClick();
    void btnEnviarParaExcelClick();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    const billing::ServicoDaTabela *servicoDoItem(const QTreeWidgetItem *it) const;
    void preencheItem(QTreeWidgetItem *it, const billing::ServicoDaTabela &s);
    // The downloaded attachment of the selected service (its local file), empty after a message.
    bool anexoSelecionado(QString &nome);

    QVector<billing::ServicoDaTabela> m_servicos;      // the list's records, owned here
    QHash<int, billing::ServicoDaTabela> m_simulados;  // records of the simulated services, by key
};
