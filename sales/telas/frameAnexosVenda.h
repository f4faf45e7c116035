#pragma once
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The page "Anexos" of a saved sale: contract forms and probatory documents, each list with its
// "Anexar" and "Excluir"; a double click downloads.
class TframeAnexosVenda : public QWidget {
    Q_OBJECT
public:
    explicit TframeAnexosVenda(QWidget *parent = nullptr);

    QTreeWidget *lsvAnexosFicha, *lsvDocumentosProbatorios;
    QComboBox *cbTipoArquivoFicha, *cbTipoArquivoProbatorio;
    QPushButton *btnAnexarFicha, *btnExcluiFicha, *btnAnexarProbatorio, *btnExcluirProbatorio;

    int idVenda = 0;
    bool *ArquivoEmProcesso = nullptr;      // the form's busy mark

    // The desktop's defaults; tests replace them.
    std::function<QString()> EscolheArquivo;   // empty when cancelled
    std::function<QString()> EscolhePasta;     // empty when cancelled

    void Carrega(int idVendaMostrada);
    void MontaListas();

    void btnAnexarFichaClick() { anexa(true); }
    void btnAnexarProbatorioClick() { anexa(false); }
    void lsvAnexosFichaDblClick() { baixa(true); }
    void lsvDocumentosProbatoriosDblClick() { baixa(false); }
    void btnExcluiFichaClick() { exclui(true); }
    void btnExcluirProbatorioClick() { exclui(false); }

private:
    void anexa(bool ficha);
    void baixa(bool ficha);
    void exclui(bool ficha);
    bool ocupado() const { return ArquivoEmProcesso && *ArquivoEmProcesso; }
    void marcaOcupado(bool sim);
    bool m_ocupado = false;
};
