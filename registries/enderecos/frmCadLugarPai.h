#pragma once
#include "core/CadastroDescrito.h"
#include "registries/pessoas/NomesSemelhantes.h"

// Registration window of a place of the address tree (state, city, neighbourhood, district, street):
// the name, the parent chosen through a picker (locked while altering), the homologation flag written
// with the user's right, and for cities, neighbourhoods and streets the duplicate and similar-name steps
// of the save.
class TfrmCadLugarPai : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadLugarPai(QWidget *parent = nullptr);

    QLineEdit *EdtNome;
    QAbstractButton *btnPai = nullptr;
    QLabel *lblAviso;
    bool Homologa = false;

    void Foco() override;
    // Described places: the homologation flag goes with the fields (the user's right on an insert, the
    // loaded value on an update), and the loaded name is kept for the similar-name step.
    void SetInsert() override;
    void SetUpdate() override;
    void SetFields() override;

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtCancelaClick() override;
    void tbtGravaClick() override;

protected:
    void FormShow() override;
    // The parent shown again from its id (fields emptied when not found).
    virtual void MostraPai() {}
    virtual void LimpaPai()
    {
        idPai = 0;
        MostraPai();
    }
    // Checks run before the duplicate step (CEP of a street); false stops the save.
    virtual bool ValidaAntes() { return true; }
    // Checks run after the similar-name step (contract-entry rules of a street).
    virtual bool ValidaDepois() { return true; }
    // Duplicate message for the typed name (empty: free) and the parents for the similar-name search.
    virtual QString Duplicado(bool) { return QString(); }
    virtual QStringList PaisMostrados() const { return {}; }

    QLineEdit *CampoSomenteLeitura(const char *nome);
    // A described place's name: EdtNome becomes the text field of that column (trimmed).
    void DescreveNome(const QString &coluna, const QString &rotulo);
    void MostraAviso(bool mostra);
    // The homologation flag and the parent's key, after the described fields' parameters.
    void ParametrosDoLugar(db::StoredProc &sp, bool homologado);

    QFormLayout *Formulario;
    bool UsaSemelhantes = false;
    bool Homologavel = true;        // the place carries flHomologado
    QString ColunaPai;              // described places: the parent's key column, written from idPai
    int idPai = 0;                  // the parent chosen through btnPai
    bool TravaPaiAoAlterar = true;
    bool GravaSeSemelhanteFechado = false;   // closing the similar-name dialog still saves the typed row
    TNomesSemelhantes::Tipo TipoSemelhante = TNomesSemelhantes::Tipo::Cidade;
    QString nmCarregado;            // trimmed name loaded with the row
    bool flHomologadoCarregado = false;
};
