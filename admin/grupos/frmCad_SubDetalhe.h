#pragma once
#include <QList>
#include <QString>
#include <memory>

#include "admin/grupos/SubDetalheAtribuicao.h"
#include "core/frmSimples.h"

class TListaMarcavel;

// Assigns detail items to user groups: groups on the left, details with check boxes on the right;
// "&Gravar" writes only the difference between the checks and the stored pairs, all or nothing.
class TfrmCad_SubDetalhe : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCad_SubDetalhe(SubDetalheAtribuicao::Tipo tipo, QWidget *parent = nullptr);

    int OrdenarPelaColuna = 0;
    QString IdentificadorSubDetalhe;
    int idVevev = 0;
    int idDetalhe = 0;
    QList<int> DetalheAntes;

    TListaMarcavel *LsvVevev;
    TListaMarcavel *lsvDetalhe;
    QLabel *lblDetalhe;
    QCheckBox *ChbSomenteSelecionados;
    QCheckBox *ChbMarcaDesmarcaTodos;
    QPushButton *BtnGravar;
    QLabel *Label2;

    virtual void MontaGrupos();
    virtual void MontaSubDetalhes(bool SomenteSelecionadas);
    int GrupoSelecionado() const;

public slots:
    void BtnGravarClick();
    void LsvVevevSelectItem();
    void lsvDetalheColumnClick(int coluna);

protected:
    void FormShow() override;

    // The type screens' filter: a combo of types and "show only groups with the type".
    void CriaFiltroPorTipo(const QString &rotulo, const QString &objCombo, const QString &objCheck,
                           const QString &textoCheck, const QString &primeiroItem, const QString &nomeTipo);
    void MontaTipos(const QString &sql);
    int TipoEscolhido() const;
    QComboBox *CmbTipo = nullptr;
    QCheckBox *ChbExibirGruposTipo = nullptr;

    std::unique_ptr<SubDetalheAtribuicao> Atribuicao;

private:
    QString m_nomeTipo;
};
